#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game under Xvfb, its menus without the mouse: the title and the
# options by the keyboard, then by a gamepad plugged in (and out and in again)
# while it runs, each change seen in the settings file.
# usage: menus.sh GAME DATA_ROOT OUT_DIR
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
settings="$wl_work/user-data/komorebi/settings.txt"

# Waits up to $2 seconds for the settings file to hold line $1.
wait_setting() {
    local deadline=$(($(wl_now) + $2 * 1000))
    while (($(wl_now) < deadline)); do
        grep -qx "$1" "$settings" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
key() {
    xdotool key --window "$wl_window" "$1"
    sleep 0.25
}

# --- the keyboard: up to options, music down a step, mute on, Esc back to the title
wl_start_game "$dataRoot" "$game"
wl_wait_window
wl_geometry
wl_focus
wl_move 600 20  # the pointer away from every item
sleep 0.5
key x  # skips the logo
sleep 1
key Up
key Return
key Down
key Left
wait_setting "music 90" 10 || wl_fail "Left on the music volume did not reach the settings file: $(cat "$settings" 2>/dev/null)"
key Down
key Down
key Return
wait_setting "mute 1" 10 || wl_fail "Enter on mute did not reach the settings file"
wl_shot "$wl_out/options-keyboard.png"
key Escape
kill -TERM "$wl_game"
wl_wait_exit 5 || wl_die "the game still runs 5 s after SIGTERM"
[[ "$wl_status" == 0 ]] || wl_fail "status $wl_status after SIGTERM, not 0"

# --- a gamepad, plugged in while the game runs: SDL's own virtual pad, driven poll by poll.
rm -f "$settings"
cat >"$wl_work/pad.txt" <<'PAD'
60 attach
100 press a
101 release a
180 press up
181 release up
200 press a
201 release a
220 press down
221 release down
240 press left
241 release left
260 detach
300 attach
340 press down
341 release down
360 press down
361 release down
380 press a
381 release a
PAD
wl_game_env=(KOMOREBI_TEST_PAD="$wl_work/pad.txt")
wl_start_game "$dataRoot" "$game"
wl_wait_window
wl_geometry
wl_focus
wl_move 600 20
wait_setting "music 90" 30 || wl_fail "the pad did not walk to the music volume and lower it: $(cat "$settings" 2>/dev/null)"
# Pulled out and plugged in again: the same pad walks on to mute.
wait_setting "mute 1" 30 || wl_fail "the pad plugged in again did not set mute: $(cat "$settings" 2>/dev/null)"
wl_shot "$wl_out/options-pad.png"
kill -TERM "$wl_game"
wl_wait_exit 5 || wl_die "the game still runs 5 s after SIGTERM"
((wl_failures == 0)) || exit 1
wl_log "passed"
