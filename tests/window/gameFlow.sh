#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154  # pages and playShots come from the references' meta.sh
# Plays the real game in a window under Xvfb as a person would: title, start,
# the opening page by page, two blocks in stage 0, pause, resume, pause again
# and quit. Each static screen on the way is compared with komorebi-sim's
# screenshot of the same moment (see windowLib.sh for the tolerance).
# MODE: normal (the window as it opens), resized (xdotool windowsize, so the
# picture sits in a letter-box), fullscreen (F11, scaled 2x with bars).
# usage: gameFlow.sh MODE GAME DATA_ROOT REFERENCES OUT_DIR
set -uo pipefail

mode=$1
game=$2
dataRoot=$3
refs=$4
wl_out=$5

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool xprop import convert compare
[[ -f "$refs/meta.sh" ]] || wl_die "no simulator references in $refs (the window.references test makes them)"
# shellcheck source=/dev/null
source "$refs/meta.sh"

rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; rm -rf "$wl_work"' EXIT

# Limits in pixels of 640 x 480 that may differ beyond the fuzz.
staticLimit=40   # title, opening pages, pause screens
playLimit=150    # the best-matching gameplay frame; two neighbouring frames differ in ~190
hudLimit=20      # the block counter
patience=20      # seconds to wait for a screen that should come at once

wl_start_display 1280x1024
mkdir -p "$wl_work/run"
ln -s "$(cd "$dataRoot" && pwd)/data" "$wl_work/run/data"
wl_start_game "$wl_work/run" "$game"
wl_wait_window
wl_geometry
wl_log "window ${wl_width}x${wl_height}, picture scaled ${wl_scale}x at +$wl_offsetX+$wl_offsetY"
if ((wl_width != 640 * wl_scale || wl_height != 480 * wl_scale)); then
    wl_fail "the window opened at ${wl_width}x${wl_height}, not a whole multiple of 640x480"
fi

# The title as window managers read it (_NET_WM_NAME) and as xdotool does.
title=$(wl_title)
name=$(xdotool getwindowname "$wl_window")
if [[ "$title" == "すすめ！コモレビ" && "$name" == "$title" ]]; then
    wl_log "window title: $title"
else
    wl_fail "window title is '$title' (_NET_WM_NAME), '$name' (xdotool getwindowname)"
fi

# The mode is set while the logo runs.
case "$mode" in
normal) ;;
resized)
    xdotool windowsize "$wl_window" 900 600
    wl_wait_size 900 600
    ;;
fullscreen)
    wl_focus
    xdotool key F11
    wl_wait_size 1280 1024
    state=$(xprop -id "$wl_window" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]] || wl_fail "F11 did not make the window full screen: $state"
    ;;
*) wl_die "unknown mode $mode" ;;
esac
wl_geometry
wl_log "$mode: window ${wl_width}x${wl_height}, picture scaled ${wl_scale}x at +$wl_offsetX+$wl_offsetY"

# Title: nothing highlighted, then the start item under the pointer.
wl_move 20 20
wl_wait_screen title-plain "$refs/title-plain.png" "$staticLimit" 90 || exit 1
wl_move 325 315
wl_wait_screen title-start "$refs/title-start.png" "$staticLimit" "$patience" || exit 1
# The title acts on the button held in a frame; in the plain window the click
# is a press and release sent together, shorter than a frame.
if [[ "$mode" == normal ]]; then wl_click 1 0; else wl_click 1; fi
# The choice acts 61 frames later; then the opening types its first page.
wl_wait_change "$refs/title-start.png" 1000 "$patience" || exit 1
sleep 0.2

# Opening: a click completes each page, the next one turns it.
for ((k = 0; k < pages; k++)); do
    wl_click 1
    wl_wait_screen "opening-page-$k" "$refs/page-$k.png" "$staticLimit" "$patience" || exit 1
    wl_click 1
done
wl_wait_screen opening-empty-box "$refs/empty-box.png" "$staticLimit" "$patience" || exit 1
wl_click 1
clicked=$wl_released

# Gameplay: a screenshot soon after it starts, then two blocks, a square and
# a triangle, far right of the heroine. The screenshots are compared once the
# game has ended, so that the stage does not run on meanwhile.
sleep 0.3
before=$(wl_now)
wl_shot "$wl_out/gameplay.png"
taken=$(wl_now)
wl_move 560 200
wl_click 1
wl_move 608 200
wl_click 3
sleep 0.5
wl_shot "$wl_out/gameplay-blocks.png"
blocksTaken=$(wl_now)

# Pause with space, resume with the first button.
wl_focus
wl_move 600 40
xdotool keydown space
wl_wait_screen pause "$refs/pause-plain.png" "$staticLimit" "$patience" || exit 1
xdotool keyup space
wl_move 320 250
wl_click 1
wl_wait_change "$refs/pause-resume.png" 2000 "$patience" || exit 1
wl_log "resumed"

# Pause again and quit from the pause screen.
xdotool keydown space
wl_wait_screen pause-again "$refs/pause-resume.png" "$staticLimit" "$patience" || exit 1
xdotool keyup space
wl_move 320 390
wl_wait_screen pause-quit "$refs/pause-quit.png" "$staticLimit" "$patience" || exit 1
wl_click 1
if ! wl_wait_exit "$patience"; then
    wl_die "the game did not end $patience s after the quit button"
fi
[[ "$wl_status" == 0 ]] || wl_fail "the game ended with status $wl_status, not 0"
wl_log "the game ended with status $wl_status"

# The gameplay screenshot is one of the simulator's frames: search from the
# frame the clock suggests (a frame takes 16 ms or a little more).
last=$(((taken - clicked) / 16 + 2))
((last < playShots)) || last=$((playShots - 1))
guess=$(((before - clicked) / 17))
((guess <= last)) || guess=$last
best=-1
bestAe=999999
for ((step = 0; step <= 2 * last + 1 && bestAe > 0; step++)); do
    k=$((step % 2 == 0 ? guess - step / 2 : guess + (step + 1) / 2))
    ((k >= 0 && k <= last)) || continue
    ae=$(wl_diff "$wl_out/gameplay.png" "$refs/play-$k.png")
    [[ "$ae" =~ ^[0-9]+$ ]] || continue
    if ((ae < bestAe)); then
        bestAe=$ae
        best=$k
    fi
done
if ((bestAe <= playLimit)); then
    wl_log "screen gameplay matches the simulator's gameplay frame $best: $bestAe pixels differ (limit $playLimit)"
    echo "gameplay $bestAe frame $best" >>"$wl_out/differences.txt"
else
    wl_fail "screen gameplay matches no simulator frame 0..$last: at best frame $best with $bestAe pixels (limit $playLimit)"
fi

# The block counter shows two blocks placed: compared with the simulator's
# frames after its two blocks, the best match for the background behind it
# (the view scrolls), searched from the frame the clock suggests.
hud=82x32+10+20
guess=$(((blocksTaken - clicked) / 17))
((guess >= blocksFrom)) || guess=$blocksFrom
((guess <= blocksTo)) || guess=$blocksTo
hudAe=999999
hudFrame=-1
for ((step = 0; step <= 2 * (blocksTo - blocksFrom) + 1 && hudAe > 0; step++)); do
    k=$((step % 2 == 0 ? guess - step / 2 : guess + (step + 1) / 2))
    ((k >= blocksFrom && k <= blocksTo)) || continue
    ae=$(wl_diff "$wl_out/gameplay-blocks.png" "$refs/blocks-$k.png" "$hud")
    [[ "$ae" =~ ^[0-9]+$ ]] || continue
    if ((ae < hudAe)); then
        hudAe=$ae
        hudFrame=$k
    fi
    ((hudAe <= hudLimit)) && break
done
hudBefore=$(wl_diff "$wl_out/gameplay-blocks.png" "$refs/play-0.png" "$hud")
if [[ "$hudAe" =~ ^[0-9]+$ ]] && ((hudAe <= hudLimit)) && ((hudBefore > hudAe)); then
    wl_log "block counter matches the simulator's after two blocks (frame $hudFrame): $hudAe pixels differ" \
        "(limit $hudLimit; $hudBefore against the counter before them)"
    echo "counter $hudAe" >>"$wl_out/differences.txt"
else
    wl_fail "block counter after two blocks: $hudAe pixels differ from the simulator's," \
        "$hudBefore from the counter before them"
fi

if ((wl_failures > 0)); then
    wl_log "$wl_failures check(s) failed; screenshots in $wl_out"
    exit 1
fi
wl_log "passed ($mode); screenshots in $wl_out"
