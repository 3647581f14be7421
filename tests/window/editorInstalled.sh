#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor of an install moved to a prefix of its own (cmake --install
# --prefix), made read-only, started in a folder with a stray data/: it
# edits the installed stages (found beside the program, not at the prefix it
# was built for, nor in ./data), saves into the player's own pack under
# XDG_DATA_HOME, touches neither the install nor the stray data, and the
# installed game plays the saved pack.
# usage: editorInstalled.sh BUILD_DIR SOURCE_ROOT OUT_DIR
set -uo pipefail

build=$1
source=$2
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool xprop import convert compare cmake
rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; chmod -R u+w "$wl_work" 2>/dev/null; rm -rf "$wl_work"' EXIT

prefix="$wl_work/moved"
cmake --install "$build" --prefix "$prefix" >"$wl_out/install.log" 2>&1 || wl_die "cmake --install failed: $(tail -n 5 "$wl_out/install.log")"
installed="$prefix/share/games/komorebi/data/text"
[[ -f "$installed/map_0" ]] || wl_die "no installed map_0 under $prefix"
chmod -R a-w "$prefix"
sums() { (cd "$1" && find . -type f -exec sha256sum {} + | sort); }
installedBefore=$(sums "$prefix")

# A stray data/ in the working folder whose stage 0 is another stage altogether.
mkdir -p "$wl_work/stray"
cp -r "$source/data" "$wl_work/stray/data"
cp "$source/data/text/map_1" "$wl_work/stray/data/text/map_0"
strayBefore=$(sums "$wl_work/stray")

wl_start_display 1280x1024
wl_start_game "$wl_work/stray" "$prefix/games/komorebi-edit"
wl_wait_window
wl_geometry
wl_focus
sleep 1
# Column 3, row 8 of stage 0 is sky: paint it with the chosen code (ground), then save.
wl_move $((3 * 32 + 16)) $((8 * 32 + 16))
sleep 0.2
wl_click 1
sleep 0.5
xdotool keydown ctrl
sleep 0.2
xdotool key s
sleep 0.2
xdotool keyup ctrl
own="$wl_work/user-data/komorebi/packs/my-main"
for _ in $(seq 100); do
    [[ -f "$own/pack" ]] && break
    sleep 0.2
done
xdotool key Escape
wl_wait_exit 20 || wl_die "the editor still runs 20 s after a saved Esc"
[[ "$wl_status" == 0 ]] || wl_fail "the editor ended with status $wl_status: $(cat "$wl_gameLog")"

[[ -f "$own/pack" ]] || wl_die "nothing saved in $own: $(cat "$wl_gameLog")"
expected=$(awk 'BEGIN { FS = OFS = "," } NR == 9 { $4 = "1" } { print }' "$source/data/text/map_0")
if [[ "$(cat "$own/map_0")" == "$expected" ]]; then wl_log "saved my-main/map_0: the installed stage 0 with the cell painted"
else wl_fail "my-main/map_0 is not the installed stage 0 with (3,8) painted"; fi
for n in 1 2 3 4 5 6 7 8; do
    cmp -s "$own/map_$n" "$installed/map_$n" || wl_fail "my-main/map_$n is not a copy of the installed one"
    cmp -s "$own/gimmick_$n" "$installed/gimmick_$n" || wl_fail "my-main/gimmick_$n is not a copy of the installed one"
done
[[ "$(sums "$prefix")" == "$installedBefore" ]] && wl_log "the install is unchanged" || wl_fail "the install changed"
[[ "$(sums "$wl_work/stray")" == "$strayBefore" ]] && wl_log "the stray data is unchanged" || wl_fail "the stray data changed"

# The installed game plays the player's own pack; a pack nowhere to be found is refused.
wl_start_game "$wl_work/stray" "$prefix/games/komorebi" --pack my-main
wl_wait_window
wl_log "the game opened with --pack my-main"
kill "$wl_game" 2>/dev/null
wl_wait_exit 20 || true
wl_start_game "$wl_work/stray" "$prefix/games/komorebi" --pack my-nothing
wl_wait_exit 20 || wl_die "the game with an unknown pack still runs"
[[ "$wl_status" == 2 ]] || wl_fail "--pack my-nothing ended with $wl_status, not 2"

((wl_failures == 0)) || exit 1
wl_log "passed"
