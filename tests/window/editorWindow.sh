#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The stage editor in a real window under Xvfb: opens stage 0, paints a cell
# with the mouse, plays the stage (the panel gives way to the game), returns
# with Esc, saves with Ctrl+S and quits with Esc. The saved map differs from
# the shipped one in that cell only.
# usage: editorWindow.sh EDITOR DATA_ROOT OUT_DIR
set -uo pipefail

editor=$1
dataRoot=$2
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool xprop import convert compare
rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; rm -rf "$wl_work"' EXIT

patience=20
# The palette at the top of the panel: the same picture whenever the editor shows it.
palette=500x38+0+0

wl_start_display 1280x1024
mkdir -p "$wl_work/run"
cp -r "$dataRoot/data" "$wl_work/run/data"
wl_start_game "$wl_work/run" "$editor"
wl_wait_window
wl_geometry
wl_focus
sleep 1
wl_shot "$wl_out/opened.png" || wl_die "no screenshot of the editor"

# Column 3, row 8 of stage 0 is sky: paint it with the chosen code (ground).
wl_move $((3 * 32 + 16)) $((8 * 32 + 16))
sleep 0.2
wl_click 1
# Each step is awaited by its picture, not by a fixed time: a loaded machine may be slow to show it.
for _ in $(seq 50); do
    sleep 0.2
    wl_shot "$wl_out/painted.png"
    changed=$(wl_diff "$wl_out/opened.png" "$wl_out/painted.png" 32x32+96+256)
    ((changed > 200)) && break
done
if ((changed > 200)); then wl_log "the cell shows the painted ground ($changed pixels changed)"
else wl_fail "painting changed only $changed pixels of the cell"; fi

# Play: the game's own picture takes the panel's place.
wl_move 300 300
xdotool key p
for _ in $(seq 50); do
    sleep 0.2
    wl_shot "$wl_out/playing.png"
    gone=$(wl_diff "$wl_out/painted.png" "$wl_out/playing.png" "$palette")
    ((gone > 2000)) && break
done
if ((gone > 2000)); then wl_log "playing: the panel is gone ($gone pixels of it changed)"
else wl_fail "after P the palette is still there ($gone pixels changed)"; fi

xdotool key Escape
for _ in $(seq 50); do
    sleep 0.2
    wl_shot "$wl_out/returned.png"
    back=$(wl_diff "$wl_out/painted.png" "$wl_out/returned.png" "$palette")
    ((back < 40)) && break
done
if ((back < 40)); then wl_log "Esc returned to editing ($back pixels of the palette differ)"
else wl_fail "after Esc the palette differs in $back pixels"; fi

# Ctrl held across a few frames, as a hand holds it, then S; the save is awaited on disk.
xdotool keydown ctrl
sleep 0.2
xdotool key s
sleep 0.2
xdotool keyup ctrl
for _ in $(seq 50); do
    cmp -s "$wl_work/run/data/text/map_0" "$dataRoot/data/text/map_0" || break
    sleep 0.2
done
xdotool key Escape
if ! wl_wait_exit "$patience"; then wl_die "the editor still runs $patience s after a saved Esc"; fi
if [[ "$wl_status" == 0 ]]; then wl_log "quit with status 0"
else wl_fail "the editor ended with status $wl_status: $(cat "$wl_gameLog")"; fi

# Row 8 is line 9; its fourth field is column 3.
saved="$wl_work/run/data/text/map_0"
expected=$(awk 'BEGIN { FS = OFS = "," } NR == 9 { $4 = "1" } { print }' "$dataRoot/data/text/map_0")
if [[ "$(cat "$saved")" == "$expected" ]] && ! cmp -s "$saved" "$dataRoot/data/text/map_0"; then
    wl_log "saved map_0: the shipped file with column 3, row 8 made ground"
else
    wl_fail "the saved map_0 is not the shipped one with that cell painted: $(cmp "$saved" "$dataRoot/data/text/map_0")"
fi
if cmp -s "$wl_work/run/data/text/gimmick_0" "$dataRoot/data/text/gimmick_0"; then wl_log "gimmick_0 unchanged"
else wl_fail "gimmick_0 changed"; fi
((wl_failures == 0)) || exit 1
wl_log "passed"
