#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built .deb with apt, starts the installed game under Xvfb from a
# directory whose stray, empty data folder must not replace the installed data, waits for the title screen and quits through its end
# item, expecting status 0; then removes the package again. Needs root.
# usage: installedPackage.sh PACKAGE_DIR REFERENCES OUT_DIR
set -uo pipefail

packageDir=$1
refs=$2
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
if [[ $(id -u) != 0 ]]; then
    echo "SKIPPED: installing the package needs root (CI runs as root)"
    exit "$wl_skip"
fi
wl_require apt-get dpkg Xvfb openbox wmctrl xdotool xprop import convert compare
debs=("$packageDir"/komorebi_*.deb)
[[ -f "${debs[0]}" ]] || wl_die "no komorebi_*.deb in $packageDir (the install.debPackage test makes it)"
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")

rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
apt=(apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=300)
remove() {
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge komorebi >>"$wl_out/apt.log" 2>&1 || true
}
trap 'wl_cleanup; remove; rm -rf "$wl_work"' EXIT

# A package left by an interrupted run would hide this build's files.
dpkg-query -W -f='${Status}' komorebi 2>/dev/null | grep -q "install ok installed" && remove
if ! DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$wl_out/apt.log" 2>&1; then
    cat "$wl_out/apt.log"
    wl_die "apt-get install $deb failed"
fi
wl_log "installed $(dpkg-query -W -f='${Package} ${Version}' komorebi) with apt"
binary=$(dpkg -L komorebi | grep -E '/games/komorebi$' | head -n1)
[[ -x "$binary" ]] || wl_die "the package installed no executable komorebi"
desktop=$(dpkg -L komorebi | grep -E '/applications/.*\.desktop$' | head -n1)
[[ -f "$desktop" ]] || wl_die "the package installed no desktop entry"
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ "$(dirname "$binary")/$exec" == "$binary" ]] || wl_die "the desktop entry runs '$exec', not $binary"

mkdir -p "$wl_work/empty/data"
wl_start_display 1280x1024
wl_start_game "$wl_work/empty" "$binary"
wl_wait_window
wl_geometry
[[ "$(wl_title)" == "すすめ！コモレビ" ]] || wl_fail "window title is '$(wl_title)'"
wl_move 20 20
wl_wait_screen installed-title "$refs/title-plain.png" 40 90 || exit 1
wl_move 325 395
sleep 0.2
wl_click 1
if ! wl_wait_exit 10; then
    wl_die "the installed game still runs 10 s after the title's end item"
fi
[[ "$wl_status" == 0 ]] || wl_die "the installed game ended with status $wl_status: $(cat "$wl_gameLog")"
[[ "$(ls -A "$wl_work/empty")" == data && -z "$(ls -A "$wl_work/empty/data")" ]] ||
    wl_fail "the game wrote into its working directory: $(ls -AR "$wl_work/empty")"
wl_log "the installed game ran beside a stray empty data folder and quit from the title with status 0"

remove
dpkg-query -W -f='${Status}' komorebi 2>/dev/null | grep -q "install ok installed" && wl_fail "purge left the package"
[[ -e "$binary" ]] && wl_fail "purge left $binary"
((wl_failures == 0)) || exit 1
wl_log "passed"
