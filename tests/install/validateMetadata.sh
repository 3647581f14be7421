#!/usr/bin/env bash
# Validates the desktop entry (desktop-file-validate), the AppStream metainfo
# (appstreamcli validate --no-net) and the manual page, and checks that they
# name the same application.
# usage: validateMetadata.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

source=$1
build=$2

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
if appstreamcli validate --no-net "$metainfo"; then
    echo "ok: appstreamcli validate --no-net $metainfo"
else
    fail "appstreamcli validate --no-net $metainfo"
fi

[[ "$(basename "$metainfo" .metainfo.xml)" == "$appId" ]] || fail "$metainfo is not named after $appId"
grep -q "<id>$appId</id>" "$metainfo" || fail "the metainfo id is not $appId"
grep -q "<launchable type=\"desktop-id\">$appId.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $appId.desktop"
grep -qx "Icon=$appId" "$desktop" || fail "the desktop entry's icon is not $appId"
grep -qx "Exec=komorebi" "$desktop" || fail "the desktop entry does not run komorebi"
grep -qx "Name\[ja\]=すすめ！コモレビ" "$desktop" || fail "the desktop entry lacks the Japanese name"

manual="$build/packaging/komorebi.6"
if [[ ! -f "$manual" ]]; then
    fail "$manual was not generated"
elif command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -K utf8 -ww -z "$manual" 2>&1)
    if [[ -z "$warnings" ]]; then
        echo "ok: groff formats $manual without warnings"
    else
        fail "groff warns about $manual: $warnings"
    fi
fi
grep -q '@[A-Z_]*@' "$manual" 2>/dev/null && fail "$manual has unreplaced @VARIABLES@"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "passed"
