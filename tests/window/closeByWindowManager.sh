#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing the window from the window manager (WM_DELETE_WINDOW, as the title
# bar's close button sends it) ends the game with status 0: once 1 s after the
# window opened (the logo), once 10 s after (the title on an idle machine).
# usage: closeByWindowManager.sh GAME DATA_ROOT OUT_DIR
set -uo pipefail

game=$1
dataRoot=$2
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool xprop
rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; rm -rf "$wl_work"' EXIT

wl_start_display 1280x1024
mkdir -p "$wl_work/run"
ln -s "$(cd "$dataRoot" && pwd)/data" "$wl_work/run/data"

for waitBefore in 1 10; do
    wl_start_game "$wl_work/run" "$game"
    wl_wait_window
    sleep "$waitBefore"
    kill -0 "$wl_game" 2>/dev/null || wl_die "the game ended by itself: $(cat "$wl_gameLog")"
    closed=$(wl_now)
    wmctrl -i -c "$wl_window"
    if ! wl_wait_exit 10; then
        wl_die "the game still runs 10 s after its window was closed $waitBefore s after it opened"
    fi
    if [[ "$wl_status" == 0 ]]; then
        wl_log "closed $waitBefore s after opening: ended with status 0 in $(wl_seconds $(($(wl_now) - closed))) s"
    else
        wl_fail "closed $waitBefore s after opening: ended with status $wl_status, not 0: $(cat "$wl_gameLog")"
    fi
done
((wl_failures == 0)) || exit 1
wl_log "passed"
