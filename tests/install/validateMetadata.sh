#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Validates the desktop entry (desktop-file-validate), the AppStream metainfo
# (appstreamcli validate --no-net, pedantic) and the manual pages, and checks
# that they name the same application, and that the metainfo carries the
# licences, the project's address, screenshots of the README, this version's
# release notes and a content rating, and that the manual page of komorebi-sim
# has every command and exit status its usage names.
# usage: validateMetadata.sh SOURCE_DIR BUILD_DIR [KOMOREBI_SIM]
set -uo pipefail

source=$1
build=$2
sim=${3:-}

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/setup.sh --test installs it)"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cd "$source/packaging" || exit 1
desktop=$(ls ./*.desktop)
metainfo=$(ls ./*.metainfo.xml)
appId=$(basename "$desktop" .desktop)

if desktop-file-validate "$desktop"; then
    echo "ok: desktop-file-validate $desktop"
else
    fail "desktop-file-validate $desktop"
fi
if appstreamcli validate --no-net --pedantic "$metainfo" >"$build/appstream-validate.log" 2>&1; then
    echo "ok: appstreamcli validate --no-net $metainfo"
else
    fail "appstreamcli validate --no-net $metainfo"
fi
cat "$build/appstream-validate.log"
# The one pedantic note left: the id has capitals, and it is the desktop
# entry's name already (packaging/README.md).
notes=$(grep -E '^[EWIP]: ' "$build/appstream-validate.log" | grep -v ': cid-contains-uppercase-letter$' || true)
[[ -z "$notes" ]] || fail "appstreamcli validate --pedantic notes: $notes"

[[ "$(basename "$metainfo" .metainfo.xml)" == "$appId" ]] || fail "$metainfo is not named after $appId"
grep -q "<id>$appId</id>" "$metainfo" || fail "the metainfo id is not $appId"
grep -q "<launchable type=\"desktop-id\">$appId.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $appId.desktop"
grep -q "<project_license>MIT AND CC-BY-4.0</project_license>" "$metainfo" ||
    fail "the metainfo does not give the project's licences"
grep -q '<url type="homepage">https://' "$metainfo" || fail "the metainfo has no homepage"
version=$(sed -n 's/^project(komorebi VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
grep -A2 "<release version=\"$version\"" "$metainfo" | grep -q '<description>' ||
    fail "the metainfo has no release notes for $version"
grep -q '<content_attribute id=' "$metainfo" || fail "the metainfo rates no content"
for program in komorebi komorebi-sim komorebi-edit; do
    grep -q "<binary>$program</binary>" "$metainfo" || fail "the metainfo does not provide $program"
done
# Screenshots are the README's pictures, at the address the repository serves them from.
shots=$(grep -o '<image type="source"[^>]*>[^<]*' "$metainfo" | sed 's/.*>//')
[[ -n "$shots" ]] || fail "the metainfo has no screenshots"
for url in $shots; do
    path=${url#*/main/}
    [[ -f "$source/$path" ]] || fail "screenshot $url is not $path of the source tree"
    size=$(grep -F ">$url<" "$metainfo" | sed -n 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p')
    command -v identify >/dev/null 2>&1 && [[ -f "$source/$path" ]] &&
        { [[ "$(identify -format '%wx%h' "$source/$path")" == "$size" ]] || fail "screenshot $path is not $size"; }
done
grep -qx "Icon=$appId" "$desktop" || fail "the desktop entry's icon is not $appId"
grep -qx "Exec=komorebi" "$desktop" || fail "the desktop entry does not run komorebi"
grep -qx "Name\[ja\]=すすめ！コモレビ" "$desktop" || fail "the desktop entry lacks the Japanese name"

for page in komorebi.6 komorebi-sim.6 komorebi-edit.6 ja/komorebi.6; do
    manual="$build/packaging/$page"
    if [[ ! -f "$manual" ]]; then
        fail "$manual was not generated"
        continue
    elif command -v groff >/dev/null 2>&1; then
        # The Japanese page is checked for the terminal, where it is read: the
        # PostScript device has no Japanese glyphs.
        device=()
        [[ "$page" == ja/* ]] && device=(-Tutf8)
        warnings=$(groff -man -K utf8 "${device[@]}" -ww -z "$manual" 2>&1)
        if [[ -z "$warnings" ]]; then
            echo "ok: groff formats $manual without warnings"
        else
            fail "groff warns about $manual: $warnings"
        fi
    fi
    grep -q '@[A-Z_]*@' "$manual" && fail "$manual has unreplaced @VARIABLES@"
done

# komorebi-sim's usage against its manual page: each command in the synopsis,
# each exit status an item of EXIT STATUS.
simPage="$build/packaging/komorebi-sim.6"
if [[ -n "$sim" && -f "$simPage" ]]; then
    usage=$("$sim" --help)
    commands=$(grep -oE 'komorebi-sim [a-z]+ ' <<<"$usage" | cut -d' ' -f2 | sort -u)
    [[ -n "$commands" ]] || fail "komorebi-sim --help names no command"
    for command in $commands; do
        grep -q "^\\.B komorebi\\\\-sim $command\\b" "$simPage" || fail "komorebi-sim(6) has no synopsis of '$command'"
    done
    statuses=$(sed -n '/exit status/,$p' <<<"$usage" | grep -oE '\b[0-9]+\b' | sort -un)
    [[ -n "$statuses" ]] || fail "komorebi-sim --help names no exit status"
    section=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$simPage")
    for status in $statuses; do
        grep -qE "^\.BR? (.*[^0-9])?$status([^0-9].*)?$" <<<"$section" || fail "komorebi-sim(6) does not explain exit status $status"
    done
    echo "ok: komorebi-sim(6) has the commands $(echo $commands) and the exit statuses $(echo $statuses)"
fi

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "passed"
