#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game under Xvfb, practice with a hint: S on the title opens the
# stage select, the first stage is chosen and played without lives, H asks for
# a hint (its cell framed in gold on screen, with what to click and when), the
# click it shows is made, and the clear's record is saved in records.txt, with
# no medal for a hinted clear. Stage 0 is replaced, in a copy of the data, by
# a one-wall stage whose only answer is a ramp before the wall, made any time.
# usage: practiceHint.sh GAME DATA_ROOT OUT_DIR
set -uo pipefail

game=$1
dataRoot=$(cd "$2" && pwd)
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool import convert
rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; rm -rf "$wl_work"' EXIT
wl_start_display 1280x1024

# The data with stage 0 replaced: ground on rows 14 and 15, the start sign in
# column 1, a one-cell wall in column 12, the end sign in column 28.
mkdir -p "$wl_work/game"
cp -r "$dataRoot/data" "$wl_work/game/data"
for row in $(seq 0 15); do
    line=
    for column in $(seq 0 29); do
        cell=0
        ((row == 14)) && cell=1
        ((row == 15)) && cell=2
        ((row == 13 && column == 1)) && cell=5
        ((row == 13 && column == 12)) && cell=1
        ((row == 13 && column == 28)) && cell=7
        line+="${line:+,}$cell"
    done
    printf '%s\r\n' "$line"
done >"$wl_work/game/data/text/map_0"
: >"$wl_work/game/data/text/gimmick_0"

mkdir -p "$wl_work/user-data/komorebi"
printf 'komorebi-progress 1\nmain.reached 1\n' >"$wl_work/user-data/komorebi/progress.txt"
records="$wl_work/user-data/komorebi/records.txt"

key() {
    xdotool key --window "$wl_window" "$1"
    sleep 0.3
}
wl_start_game "$wl_work/game" "$game" --data "$wl_work/game"
wl_wait_window
wl_geometry
wl_focus
wl_move 600 20
sleep 0.5
key x  # skips the logo
sleep 1
key s
sleep 1
wl_shot "$wl_out/stage-select.png"
wl_move 114 120
wl_click 1
sleep 1.5
wl_move 600 20
wl_shot "$wl_out/practice.png"
key h
sleep 0.4
wl_shot "$wl_out/hint.png" || wl_die "no screenshot of the hint"
# The ghost cell is column 11, row 13 (the view has not scrolled yet): against the frame before H, its
# cell is framed and tinted, and its label (what to click, the seconds left) is drawn above it.
cell=$(wl_diff "$wl_out/practice.png" "$wl_out/hint.png" 32x32+352+416)
label=$(wl_diff "$wl_out/practice.png" "$wl_out/hint.png" 140x20+352+396)
wl_log "hint: $cell pixels of the cell changed, $label of its label"
((cell > 300)) || wl_fail "the hint's cell is not shown ($cell pixels changed; see $wl_out/hint.png)"
((label > 40)) || wl_fail "the hint's label is not shown above its cell ($label pixels changed)"

# The click the hint shows: a ramp (right button) in that cell, before she reaches the wall.
wl_move 368 432
wl_click 3
wl_move 600 20
wl_log "ramp placed; waiting for the clear"
saved=
for _ in $(seq 600); do
    if grep -qx "main.0.blocks 1" "$records" 2>/dev/null; then
        saved=yes
        break
    fi
    kill -0 "$wl_game" 2>/dev/null || wl_die "the game ended before the clear: $(cat "$wl_gameLog")"
    sleep 0.1
done
[[ -n "$saved" ]] || wl_fail "no record of the clear in records.txt: $(cat "$records" 2>/dev/null)"
grep -qx "main.0.medal 0" "$records" 2>/dev/null || wl_fail "a hinted clear earned a medal: $(cat "$records" 2>/dev/null)"
grep -Eqx "main.0.frames [1-9][0-9]*" "$records" 2>/dev/null || wl_fail "the clear's time is not kept"
sleep 1
wl_shot "$wl_out/after-clear.png"
kill -TERM "$wl_game"
wl_wait_exit 5 || wl_die "the game still runs 5 s after SIGTERM"
[[ "$wl_status" == 0 ]] || wl_fail "status $wl_status after SIGTERM, not 0"
((wl_failures == 0)) || exit 1
wl_log "passed"
