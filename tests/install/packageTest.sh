#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from debian/ (packaging/build-deb.sh: dpkg-buildpackage,
# then lintian) and checks what they declare and hold: fields and dependencies,
# the game, komorebi-sim and komorebi-edit in /usr/games, stripped and hardened,
# their debugging symbols in komorebi-dbgsym, every data file in
# /usr/share/games/komorebi, the desktop entry, metainfo, manual pages,
# copyright, changelog and icons, with Debian's owners and modes.
# usage: packageTest.sh SOURCE_DIR OUT_DIR [PACKAGE_DIR]
#   PACKAGE_DIR: check the packages already built there instead of building them
set -uo pipefail

source=$(cd "$1" && pwd)
out=$2
packages=${3:-}

tools=(dpkg-deb dpkg dpkg-parsechangelog readelf convert compare identify appstreamcli rsvg-convert)
[[ -z "$packages" ]] && tools+=(dpkg-buildpackage dh lintian)
for tool in "${tools[@]}"; do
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

mkdir -p "$out"
out=$(cd "$out" && pwd)
if [[ -z "$packages" ]]; then
    if ! "$source/packaging/build-deb.sh" "$out"; then
        echo "FAIL: packaging/build-deb.sh failed"
        exit 1
    fi
    packages=$out/package
fi
check=$out/check
rm -rf "$check"
mkdir -p "$check"

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
projectVersion=$(sed -n 's/^project(komorebi VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[[ "$version" == "$projectVersion" ]] && ok "debian/changelog's last entry is the project's version $version" ||
    fail "debian/changelog's last entry is $version, the project's version $projectVersion"
arch=$(dpkg --print-architecture)
deb=$packages/komorebi_${version}_$arch.deb
dbgsym=$packages/komorebi-dbgsym_${version}_$arch.deb
[[ -f "$deb" ]] || { echo "FAIL: no $deb"; exit 1; }
[[ -f "$dbgsym" ]] && ok "built $(basename "$deb") and $(basename "$dbgsym")" || fail "no $dbgsym"
desktop=$(cd "$source/packaging" && ls ./*.desktop)
appId=$(basename "$desktop" .desktop)

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expectField() {
    [[ "$(field "$1")" == "$2" ]] && ok "$1 $2" || fail "$1 is '$(field "$1")', not '$2'"
}
expectField Package komorebi
expectField Version "$version"
expectField Architecture "$arch"
expectField Section games
expectField Priority optional
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
[[ "$(field Homepage)" == https://* ]] && ok "Homepage $(field Homepage)" || fail "Homepage is '$(field Homepage)'"
depends=$(field Depends)
echo "Depends: $depends"
# The package names alone, one per line.
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | sort -u)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpng16-16 \
    fonts-vlgothic; do
    grep -qx "$needed" <<<"$names" && ok "depends on $needed" || fail "does not depend on $needed"
done
[[ -f "$dbgsym" ]] && { [[ "$(dpkg-deb -f "$dbgsym" Depends)" == "komorebi (= $version)" ]] ||
    fail "komorebi-dbgsym depends on '$(dpkg-deb -f "$dbgsym" Depends)'"; }

# Contents: everything under /usr, and each installed file where it belongs.
dpkg-deb -c "$deb" | awk '{ print substr($1, 1, 1), $NF }' | sed 's|\./||' >"$check/contents.txt"
grep '^-' "$check/contents.txt" | cut -d' ' -f2 | sort >"$check/files.txt"
outside=$(grep -v "^usr/" "$check/files.txt" || true)
[[ -z "$outside" ]] && ok "every file is under /usr" || fail "files outside /usr: $outside"
if grep -q '^l' "$check/contents.txt"; then fail "the package holds symbolic links: $(grep '^l' "$check/contents.txt")"; fi
# Owned by root, directories 0755, files 0644 or 0755 for the programs.
dpkg-deb -c "$deb" | awk '
    $2 != "root/root" { print "owner " $2 ": " $NF }
    /^d/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $NF }
    /^-/ && $1 != "-rw-r--r--" && !($1 == "-rwxr-xr-x" && $NF ~ /^\.\/usr\/games\/komorebi(-sim|-edit)?$/) { print "mode " $1 ": " $NF }
' >"$check/modes.txt"
[[ -s "$check/modes.txt" ]] && fail "owners or modes: $(head -n 5 "$check/modes.txt")" || ok "owners root, modes 0755 and 0644"

# The icons: packaging/icons.txt's lines, SIZE LEFT TOP SIDE.
grep -E '^[0-9]' "$source/packaging/icons.txt" >"$check/icons.txt"
data=usr/share/games/komorebi
doc=usr/share/doc/komorebi
icons=usr/share/icons/hicolor
expected=(
    usr/games/komorebi
    usr/games/komorebi-sim
    usr/games/komorebi-edit
    "usr/share/applications/$appId.desktop"
    "usr/share/metainfo/$appId.metainfo.xml"
    usr/share/man/man6/komorebi.6.gz
    usr/share/man/man6/komorebi-sim.6.gz
    usr/share/man/man6/komorebi-edit.6.gz
    usr/share/man/ja/man6/komorebi.6.gz
    "$doc/copyright"
    "$doc/changelog.gz"
    usr/share/lintian/overrides/komorebi
    "$data/data/text/pack"
    "$data/data/bonus/pack"
    "$icons/scalable/apps/$appId.svg"
)
while read -r size _; do expected+=("$icons/${size}x$size/apps/$appId.png"); done <"$check/icons.txt"
for path in "${expected[@]}"; do
    grep -qx "$path" "$check/files.txt" && ok "holds /$path" || fail "does not hold /$path"
done
# What desktops ask for, from menus to docks.
for size in 16 24 32 48 64 128 256; do
    grep -q "^$size " "$check/icons.txt" || fail "packaging/icons.txt makes no ${size}x$size icon"
done

tree="$check/tree"
dpkg-deb -x "$deb" "$tree"
[[ -f "$dbgsym" ]] && dpkg-deb -x "$dbgsym" "$check/dbgsym"
for program in komorebi komorebi-sim komorebi-edit; do
    binary=$tree/usr/games/$program
    [[ -x "$binary" ]] || { fail "/usr/games/$program is not executable"; continue; }
    sections=$(readelf -SW "$binary" 2>/dev/null)
    grep -qE '\.(symtab|debug_info|comment) ' <<<"$sections" && fail "$program is not stripped" ||
        ok "$program is stripped"
    readelf -hW "$binary" 2>/dev/null | grep -q 'Type: *DYN' || fail "$program is not position independent"
    readelf -dW "$binary" 2>/dev/null | grep -q 'BIND_NOW' || fail "$program is not bound now"
    readelf -lW "$binary" 2>/dev/null | grep -q 'GNU_RELRO' || fail "$program has no read-only relocations"
    id=$(readelf -nW "$binary" 2>/dev/null | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
    debug=$check/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    [[ -n "$id" && -f "$debug" ]] && readelf -SW "$debug" | grep -q '\.debug_info ' &&
        ok "$program's debugging symbols are in komorebi-dbgsym (build id $id)" ||
        fail "komorebi-dbgsym holds no debugging symbols for $program (build id '$id')"
done
# The data is found from the program's own place, so a relocated install still finds it.
for program in komorebi komorebi-edit; do
    grep -qaF "../share/games/komorebi" "$tree/usr/games/$program" &&
        ok "$program looks for its data in ../share/games/komorebi beside itself" ||
        fail "$program was not built to find its data in ../share/games/komorebi beside itself"
done
# Nothing of the folder it was built in, so that where it is built changes nothing.
for program in komorebi komorebi-sim komorebi-edit; do
    grep -qaF "$packages/komorebi-$version" "$tree/usr/games/$program" &&
        fail "$program holds the path of the folder it was built in"
done
said=$("$tree/usr/games/komorebi" --version 2>&1)
[[ "$said" == "komorebi $version" ]] && ok "the packaged game says '$said'" || fail "komorebi --version says '$said'"
# Only the game's own data in share/games; what desktops read stays in share/.
others=$(grep "^usr/share/games/" "$check/files.txt" | grep -v "^$data/" || true)
[[ -z "$others" ]] || fail "files in share/games outside komorebi/: $others"

# Every data file, byte for byte, and nothing else.
(cd "$source" && find data -type f ! -name '.*' | sort) >"$check/data-source.txt"
(cd "$tree/$data" && find data -type f | sort) >"$check/data-package.txt"
if diff -u "$check/data-source.txt" "$check/data-package.txt" >"$check/data.diff"; then
    ok "the $(wc -l <"$check/data-source.txt") data files are all there"
else
    fail "data files differ from the source's data/:"
    head -n 40 "$check/data.diff"
fi
differing=0
while read -r path; do
    cmp -s "$source/$path" "$tree/$data/$path" || differing=$((differing + 1))
done <"$check/data-source.txt"
((differing == 0)) && ok "data files are identical to the source's" || fail "$differing data files differ in content"

# The installed desktop entry and metainfo are the packaging ones, and
# AppStream finds the desktop entry and icon through them.
cmp -s "$source/packaging/$appId.desktop" "$tree/usr/share/applications/$appId.desktop" ||
    fail "the installed desktop entry differs from packaging/"
cmp -s "$source/packaging/$appId.metainfo.xml" "$tree/usr/share/metainfo/$appId.metainfo.xml" ||
    fail "the installed metainfo differs from packaging/"
if appstreamcli validate-tree --no-net "$tree/usr" >"$check/validate-tree.log" 2>&1; then
    ok "appstreamcli validate-tree accepts the installed tree"
else
    cat "$check/validate-tree.log"
    fail "appstreamcli validate-tree rejects the installed tree"
fi
for page in komorebi komorebi-sim komorebi-edit; do
    zcat "$tree/usr/share/man/man6/$page.6.gz" | grep -q "^\.TH ${page^^} 6" &&
        ok "the manual page is $page(6)" || fail "$page.6.gz is not the manual page"
done
zcat "$tree/usr/share/man/ja/man6/komorebi.6.gz" | grep -q "^\.SH 名前" &&
    ok "the Japanese manual page is komorebi(6) in Japanese" || fail "ja/man6/komorebi.6.gz is not the Japanese page"

# Debian's copyright file, the changelog and the lintian overrides.
cmp -s "$source/debian/copyright" "$tree/$doc/copyright" &&
    ok "/$doc/copyright is debian/copyright" || fail "/$doc/copyright differs from debian/copyright"
zcat "$tree/$doc/changelog.gz" >"$check/changelog"
cmp -s "$source/debian/changelog" "$check/changelog" && ok "/$doc/changelog.gz is debian/changelog" ||
    fail "changelog.gz is not debian/changelog"
cmp -s "$source/debian/komorebi.lintian-overrides" "$tree/usr/share/lintian/overrides/komorebi" ||
    fail "the lintian overrides are not debian/komorebi.lintian-overrides"

# Icons: squares of the heroine's first 32 x 32 cell, each scaled by a whole
# number with nearest neighbour; the scalable one is the whole cell.
heroine="$source/data/graph/gamaMain/player/stand.png"
im convert "$heroine" -crop 32x32+0+0 +repage "$check/cell.png"
while read -r size left top side; do
    icon="$tree/$icons/${size}x$size/apps/$appId.png"
    [[ -f "$icon" ]] || continue
    ((size % side == 0 && left + side <= 32 && top + side <= 32)) ||
        { fail "icons.txt: $size $left $top $side is no whole-number scale of a square of the cell"; continue; }
    got=$(im identify -format '%wx%h' "$icon")
    [[ "$got" == "${size}x$size" ]] || { fail "the ${size}x$size icon is $got"; continue; }
    im convert "$check/cell.png" -crop "${side}x$side+$left+$top" +repage -filter point -resize "${size}x$size" \
        "$check/expected-$size.png"
    ae=$(im compare -metric AE "$icon" "$check/expected-$size.png" null: 2>&1)
    [[ "$ae" == 0 ]] && ok "the ${size}x$size icon is the cell's $side-pixel square at $left,$top scaled $((size / side)) times" ||
        fail "the ${size}x$size icon differs from the scaled square in $ae pixels"
done <"$check/icons.txt"
svg=$tree/$icons/scalable/apps/$appId.svg
if [[ -f "$svg" ]]; then
    for size in 32 256; do
        rsvg-convert -w "$size" -h "$size" "$svg" -o "$check/svg-$size.png"
        im convert "$check/cell.png" -filter point -resize "${size}x$size" "$check/cell-$size.png"
        ae=$(im compare -metric AE "$check/svg-$size.png" "$check/cell-$size.png" null: 2>&1)
        [[ "$ae" == 0 ]] && ok "the scalable icon drawn at ${size}x$size is the cell scaled up" ||
            fail "the scalable icon drawn at ${size}x$size differs from the scaled cell in $ae pixels"
    done
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "passed: $deb"
