#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack from a built tree and checks what it
# declares and holds: fields and dependencies, the game, komorebi-sim and komorebi-edit in
# games/, every data file in share/games/komorebi, the desktop entry,
# metainfo, manual pages, copyright, changelog and icons, all under the
# install prefix the game was built for, with Debian's owners and modes.
# usage: packageTest.sh CPACK BUILD_DIR SOURCE_DIR OUT_DIR
set -uo pipefail

cpack=$1
build=$2
source=$3
out=$4

for tool in dpkg-deb dpkg dpkg-parsechangelog convert compare identify appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/setup.sh --test installs it)"
        exit 77
    fi
done

# ImageMagick's own programs, past any wrapper of the same name earlier in PATH.
im() {
    local tool=$1
    shift
    if command -v "$tool-im6.q16" >/dev/null 2>&1; then "$tool-im6.q16" "$@"; else "$tool" "$@"; fi
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

config="$build/CPackConfig.cmake"
[[ -f "$config" ]] || { echo "FAIL: no $config"; exit 1; }
cpackValue() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$config" | head -n1; }
prefix=$(cpackValue CPACK_PACKAGING_INSTALL_PREFIX)
version=$(cpackValue CPACK_PACKAGE_VERSION)
desktop=$(cd "$source/packaging" && ls ./*.desktop)
appId=$(basename "$desktop" .desktop)
echo "package prefix $prefix, version $version, application id $appId"

rm -rf "$out"
mkdir -p "$out"
started=$(date +%s%3N)
if ! "$cpack" --config "$config" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack failed"
    exit 1
fi
debs=("$out"/*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || { echo "FAIL: cpack made ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes) in $(($(date +%s%3N) - started)) ms"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == komorebi ]] && ok "Package komorebi" || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] && ok "Version $version" || fail "Version is '$(field Version)'"
arch=$(dpkg --print-architecture)
[[ "$(field Architecture)" == "$arch" ]] && ok "Architecture $arch" || fail "Architecture is '$(field Architecture)'"
[[ "$(field Section)" == games ]] && ok "Section games" || fail "Section is '$(field Section)'"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
[[ "$(field Homepage)" == https://* ]] && ok "Homepage $(field Homepage)" || fail "Homepage is '$(field Homepage)'"
depends=$(field Depends)
echo "Depends: $depends"
# The package names alone, one per line.
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | sort -u)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-vlgothic; do
    grep -qx "$needed" <<<"$names" && ok "depends on $needed" || fail "does not depend on $needed"
done

# Contents: nothing outside the prefix, and each installed file where it belongs.
dpkg-deb -c "$deb" | awk '{ print substr($1, 1, 1), $NF }' | sed 's|\./||' >"$out/contents.txt"
grep '^-' "$out/contents.txt" | cut -d' ' -f2 | sort >"$out/files.txt"
outside=$(grep -v "^${prefix#/}/" "$out/files.txt" || true)
[[ -z "$outside" ]] && ok "every file is under $prefix" || fail "files outside $prefix: $outside"
if grep -q '^l' "$out/contents.txt"; then fail "the package holds symbolic links: $(grep '^l' "$out/contents.txt")"; fi
# Owned by root, directories 0755, files 0644 or 0755 for the programs.
dpkg-deb -c "$deb" | awk '
    $2 != "root/root" { print "owner " $2 ": " $NF }
    /^d/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $NF }
    /^-/ && $1 != "-rw-r--r--" && !($1 == "-rwxr-xr-x" && $NF ~ /\/games\/komorebi(-sim|-edit)?$/) { print "mode " $1 ": " $NF }
' >"$out/modes.txt"
[[ -s "$out/modes.txt" ]] && fail "owners or modes: $(head -n 5 "$out/modes.txt")" || ok "owners root, modes 0755 and 0644"
root=${prefix#/}
games=$root/games
data=$root/share/games/komorebi
doc=$root/share/doc/komorebi
expected=(
    "$games/komorebi"
    "$games/komorebi-sim"
    "$games/komorebi-edit"
    "$root/share/applications/$appId.desktop"
    "$root/share/metainfo/$appId.metainfo.xml"
    "$root/share/man/man6/komorebi.6.gz"
    "$root/share/man/man6/komorebi-sim.6.gz"
    "$root/share/man/ja/man6/komorebi.6.gz"
    "$root/share/man/man6/komorebi-edit.6.gz"
    "$doc/copyright"
    "$doc/changelog.gz"
    "$root/share/lintian/overrides/komorebi"
    "$data/data/text/pack"
)
# The bonus pack goes with the data once its stages are there.
[[ -f "$source/data/bonus/pack" ]] && expected+=("$data/data/bonus/pack")
for size in 32 48 64 128 256; do expected+=("$root/share/icons/hicolor/${size}x${size}/apps/$appId.png"); done
for path in "${expected[@]}"; do
    grep -qx "$path" "$out/files.txt" && ok "holds /$path" || fail "does not hold /$path"
done

tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
for program in komorebi komorebi-sim komorebi-edit; do
    [[ -x "$tree/$games/$program" ]] || fail "/$games/$program is not executable"
done
grep -qa "$prefix/share/games/komorebi" "$tree/$games/komorebi" &&
    ok "the game looks for its data in $prefix/share/games/komorebi" ||
    fail "the game was not built to find its data in $prefix/share/games/komorebi"
said=$("$tree/$games/komorebi" --version 2>&1)
[[ "$said" == "komorebi $version" ]] && ok "the packaged game says '$said'" || fail "komorebi --version says '$said'"
# Only the game's own data in share/games; what desktops read stays in share/.
others=$(grep "^$root/share/games/" "$out/files.txt" | grep -v "^$data/" || true)
[[ -z "$others" ]] || fail "files in share/games outside komorebi/: $others"

# Every data file, byte for byte, and nothing else.
(cd "$source" && find data -type f ! -name '.*' | sort) >"$out/data-source.txt"
(cd "$tree/$data" && find data -type f | sort) >"$out/data-package.txt"
if diff -u "$out/data-source.txt" "$out/data-package.txt" >"$out/data.diff"; then
    ok "the $(wc -l <"$out/data-source.txt") data files are all there"
else
    fail "data files differ from the source's data/:"
    head -n 40 "$out/data.diff"
fi
differing=0
while read -r path; do
    cmp -s "$source/$path" "$tree/$data/$path" || differing=$((differing + 1))
done <"$out/data-source.txt"
((differing == 0)) && ok "data files are identical to the source's" || fail "$differing data files differ in content"

# The installed desktop entry and metainfo are the packaging ones, and
# AppStream finds the desktop entry and icon through them.
cmp -s "$source/packaging/$appId.desktop" "$tree/$root/share/applications/$appId.desktop" ||
    fail "the installed desktop entry differs from packaging/"
cmp -s "$source/packaging/$appId.metainfo.xml" "$tree/$root/share/metainfo/$appId.metainfo.xml" ||
    fail "the installed metainfo differs from packaging/"
if appstreamcli validate-tree --no-net "$tree/$root" >"$out/validate-tree.log" 2>&1; then
    ok "appstreamcli validate-tree accepts the installed tree"
else
    cat "$out/validate-tree.log"
    fail "appstreamcli validate-tree rejects the installed tree"
fi
for page in komorebi komorebi-sim komorebi-edit; do
    zcat "$tree/$root/share/man/man6/$page.6.gz" | grep -q "^\.TH ${page^^} 6" &&
        ok "the manual page is $page(6)" || fail "$page.6.gz is not the manual page"
done
zcat "$tree/$root/share/man/ja/man6/komorebi.6.gz" | grep -q "^\.SH 名前" &&
    ok "the Japanese manual page is komorebi(6) in Japanese" || fail "ja/man6/komorebi.6.gz is not the Japanese page"

# Debian's copyright file and the changelog of this version.
cmp -s "$source/packaging/debian/copyright" "$tree/$doc/copyright" &&
    ok "/$doc/copyright is packaging/debian/copyright" || fail "/$doc/copyright differs from packaging/debian/copyright"
zcat "$tree/$doc/changelog.gz" >"$out/changelog"
cmp -s "$source/packaging/debian/changelog" "$out/changelog" || fail "changelog.gz is not packaging/debian/changelog"
logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version 2>/dev/null)
[[ "$logged" == "$version" ]] && ok "the changelog's last entry is $version" ||
    fail "the changelog's last entry is '$logged', the package $version"

# Icons: the heroine's first 32 x 32 cell, scaled with nearest neighbour.
heroine="$source/data/graph/gamaMain/player/stand.png"
im convert "$heroine" -crop 32x32+0+0 +repage "$out/cell.png"
for size in 32 48 64 128 256; do
    icon="$tree/$root/share/icons/hicolor/${size}x${size}/apps/$appId.png"
    [[ -f "$icon" ]] || continue
    got=$(im identify -format '%wx%h' "$icon")
    [[ "$got" == "${size}x$size" ]] || { fail "the ${size}x$size icon is $got"; continue; }
    im convert "$out/cell.png" -filter point -resize "${size}x$size" "$out/expected-$size.png"
    ae=$(im compare -metric AE "$icon" "$out/expected-$size.png" null: 2>&1)
    [[ "$ae" == 0 ]] && ok "the ${size}x$size icon is the first standing cell scaled up" ||
        fail "the ${size}x$size icon differs from the scaled cell in $ae pixels"
done

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "passed: $deb"
