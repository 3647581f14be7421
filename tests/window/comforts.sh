#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game under Xvfb: the fatal error drawn legibly in its own window
# (English and Japanese, with an empty data folder) and ended by SIGTERM; then,
# continuing from remembered progress, a minimise, Esc and a lost focus pause
# play, nothing runs while minimised, M mutes and is remembered, and
# --reset-progress forgets the progress.
# usage: comforts.sh GAME DATA_ROOT OUT_DIR
set -uo pipefail

game=$1
dataRoot=$(cd "$2" && pwd)
wl_out=$3

here=$(dirname "$0")
# shellcheck source=windowLib.sh disable=SC2154
source "$here/windowLib.sh"
wl_require Xvfb openbox wmctrl xdotool import convert bc xmessage
rm -rf "$wl_out"
mkdir -p "$wl_out"
wl_work=$(mktemp -d)
trap 'wl_cleanup; rm -rf "$wl_work"' EXIT
wl_start_display 1280x1024

# Mean brightness (0 to 1) of the game's picture now.
brightness() {
    wl_shot "$wl_work/now.png" || { echo 0; return; }
    wl_im convert "$wl_work/now.png" -colorspace gray -format '%[fx:mean]' info:
}
# Lit pixels of a 640 x 480 shot: inside the text block ($2 = WxH+X+Y) and outside it.
lit() {
    wl_im convert "$1" -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:
}

# --- the fatal error, once per language
mkdir -p "$wl_work/empty/data"
for lang in en ja; do
    case $lang in
        en) wl_game_env=(LANG=C LC_ALL= LC_MESSAGES=); caption="Error" ;;
        ja) wl_game_env=(LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES=); caption="終了" ;;
    esac
    wl_start_game "$wl_work/empty" "$game" --data "$wl_work/empty"
    wl_wait_window
    wl_geometry
    for _ in $(seq 200); do
        [[ "$(wl_title)" == "$caption" ]] && break
        sleep 0.05
    done
    [[ "$(wl_title)" == "$caption" ]] || wl_die "$lang: the error window is titled '$(wl_title)', not '$caption'"
    sleep 0.3
    wl_shot "$wl_out/error-$lang.png" || wl_die "no screenshot of the error"
    wl_im convert "$wl_out/error-$lang.png" -crop 560x120+40+150 +repage "$wl_work/text.png"
    wl_im convert "$wl_out/error-$lang.png" -fill black -draw "rectangle 40,150 599,269" "$wl_work/rest.png"
    inside=$(lit "$wl_work/text.png")
    outside=$(lit "$wl_work/rest.png")
    wl_log "$lang error screen: $inside lit pixels in the text block, $outside elsewhere"
    # Three lines of glyphs, and nothing drawn anywhere else.
    ((inside > 400)) || wl_fail "$lang: the error screen shows no text ($inside lit pixels)"
    ((outside == 0)) || wl_fail "$lang: the error screen has $outside lit pixels outside its text"
    eval "lit_$lang=$inside"
    grep -q "white_background.png" "$wl_gameLog" || wl_fail "$lang: standard error does not name the missing file"
    kill -TERM "$wl_game"
    wl_wait_exit 5 || wl_die "$lang: the game still shows its error 5 s after SIGTERM"
    [[ "$wl_status" == 1 ]] || wl_fail "$lang: status $wl_status after the error, not 1"
done
# shellcheck disable=SC2154
[[ "$lit_en" != "$lit_ja" ]] || wl_fail "the English and Japanese error screens look alike"

# --- pausing, from a continued play-through
wl_game_env=()
mkdir -p "$wl_work/user-data/komorebi"
printf 'komorebi-progress 1\nmain.ended 0\nmain.reached 1\n' >"$wl_work/user-data/komorebi/progress.txt"
wl_start_game "$dataRoot" "$game"
wl_wait_window
wl_geometry
wl_focus
sleep 0.5
xdotool key --window "$wl_window" x  # skips the logo
sleep 1
wl_move 325 290
wl_click 1
sleep 2.5
playing() {
    local b
    b=$(brightness)
    wl_log "$1: brightness $b"
    [[ $(echo "$b > 0.3" | bc) == 1 ]]
}
paused() {
    local b
    b=$(brightness)
    wl_log "$1: brightness $b"
    [[ $(echo "$b < 0.2" | bc) == 1 ]]
}
resume() {
    wl_focus
    wl_move 320 250
    wl_click 1
    sleep 0.5
    wl_move 600 20
    sleep 0.3
}
playing "continued into stage 1" || wl_fail "continue did not start play"
wl_shot "$wl_out/continued.png"

xdotool windowminimize --sync "$wl_window" 2>/dev/null || xdotool windowminimize "$wl_window"
sleep 0.5
ticks() { awk '{ print $14 + $15 }' "/proc/$wl_game/stat"; }
before=$(ticks)
sleep 2
after=$(ticks)
wl_log "while minimised the game used $((after - before)) clock ticks in 2 s"
((after - before < 20)) || wl_fail "the game kept running while minimised ($((after - before)) ticks in 2 s)"
wl_focus
sleep 0.7
paused "after a minimise" || wl_fail "a minimise did not pause play"
wl_shot "$wl_out/paused-minimise.png"

resume
playing "resumed" || wl_fail "the pause screen's play item did not resume"
xdotool key --window "$wl_window" Escape
sleep 0.5
paused "after Esc" || wl_fail "Esc did not pause play"
wl_shot "$wl_out/paused-escape.png"

resume
playing "resumed again" || wl_fail "could not resume after Esc"
# Another program's window takes the focus.
xmessage -geometry +0+0 "elsewhere" >/dev/null 2>&1 &
other=$!
wl_pids+=("$other")
elsewhere=
for _ in $(seq 100); do
    elsewhere=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1)
    [[ -n "$elsewhere" ]] && break
    sleep 0.05
done
[[ -n "$elsewhere" ]] || wl_die "no other window to take the focus"
xdotool windowactivate --sync "$elsewhere" >/dev/null 2>&1 || xdotool windowfocus "$elsewhere"
sleep 0.5
[[ "$(xdotool getwindowfocus)" != "$wl_window" ]] || wl_die "the game kept the focus"
paused "after the focus went elsewhere" || wl_fail "a lost focus did not pause play"

wl_focus
xdotool key --window "$wl_window" m
sleep 0.5
grep -qx "mute 1" "$wl_work/user-data/komorebi/settings.txt" 2>/dev/null || wl_fail "M did not mute and remember it"
kill -TERM "$wl_game"
wl_wait_exit 5 || wl_die "the game still runs 5 s after SIGTERM"
[[ "$wl_status" == 0 ]] || wl_fail "status $wl_status after SIGTERM, not 0"
grep -qx "mute 1" "$wl_work/user-data/komorebi/settings.txt" || wl_fail "the mute was not kept"

# --reset-progress forgets the stages reached; a remembered window size opens again.
[[ -f "$wl_work/user-data/komorebi/progress.txt" ]] || wl_die "no progress to forget"
printf 'komorebi-settings 1\nfullscreen 0\nmusic 100\nmute 0\nsound 100\nwindow-height 600\nwindow-width 800\n' \
    >"$wl_work/user-data/komorebi/settings.txt"
wl_start_game "$dataRoot" "$game" --reset-progress
wl_wait_window
wl_wait_size 800 600
wl_log "the remembered 800x600 window opened"
[[ ! -e "$wl_work/user-data/komorebi/progress.txt" ]] || wl_fail "--reset-progress kept the progress"
kill -TERM "$wl_game"
wl_wait_exit 5 || wl_die "the game still runs 5 s after SIGTERM"
((wl_failures == 0)) || exit 1
wl_log "passed"
