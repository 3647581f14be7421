#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With data/se/team_logo.mp3 missing the game shows its error in its own window
# (titled 終了 or Error), and after Return closes it exits with status 1. The
# error speaks the edition's language: chosen by the locale, or by --lang over it.
# usage: missingData.sh GAME DATA_ROOT OUT_DIR
set -uo pipefail

game=$1
dataRoot=$2
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool import
rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; rm -rf "$wl_work"' EXIT

wl_start_display 1280x1024
mkdir -p "$wl_work/run"
cp -rs "$(cd "$dataRoot" && pwd)/data" "$wl_work/run/data"
[[ -e "$wl_work/run/data/se/team_logo.mp3" ]] || wl_die "the data has no data/se/team_logo.mp3 to take away"
rm "$wl_work/run/data/se/team_logo.mp3"
# locale | arguments | the box's title
cases=(
    "ja_JP.UTF-8||終了"
    "en_US.UTF-8||Error"
    "C||Error"
    "en_US.UTF-8|--lang ja|終了"
    "ja_JP.UTF-8|--lang en|Error"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r wl_locale args title <<<"$entry"
    # shellcheck disable=SC2086  # the arguments are words
    wl_start_game "$wl_work/run" "$game" $args
    box=
    for _ in $(seq 600); do
        box=$(wl_find_titled "$title")
        [[ -n "$box" ]] && break
        kill -0 "$wl_game" 2>/dev/null || wl_die "the game ended without an error box: $(cat "$wl_gameLog")"
        sleep 0.05
    done
    [[ -n "$box" ]] || wl_die "no error box after 30 s"
    wl_log "LANG=$wl_locale $args: error box $box titled $title appeared"
    wl_im import -window "$box" "$wl_out/error-box-$wl_locale${args:+-${args// /}}.png" 2>/dev/null || true
    kill -0 "$wl_game" 2>/dev/null || wl_die "the game ended while its error box was up"

    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus "$box"
    xdotool key Return
    if ! wl_wait_exit 10; then
        wl_die "the game still runs 10 s after Return on its error box"
    fi
    [[ "$wl_status" == 1 ]] || wl_die "the game ended with status $wl_status, not 1"
    grep -q "team_logo.mp3" "$wl_gameLog" || wl_die "standard error does not name the missing file: $(cat "$wl_gameLog")"
    wl_log "the box closed on Return; status 1; standard error: $(head -n1 "$wl_gameLog")"
done
wl_log "passed"
