# SPDX-License-Identifier: MIT
# Helpers for driving the real game window under Xvfb with xdotool.
# Sourced by the scripts in this folder; every function and global starts with
# wl_. The scripts set wl_work (a scratch folder) and wl_out (the results).
# shellcheck shell=bash disable=SC2034,SC2154
#
# Screens are compared with ImageMagick's `compare -metric AE -fuzz 10%`: the
# number of pixels whose colours differ by more than 10 % of the full range.
# Both sides draw through the same code, so a matching screen scores 0 or a
# handful of pixels; the scripts' limits (tens of pixels) leave room for text
# antialiasing only, far below what a highlight or a line of text changes.

wl_skip=77

# ImageMagick's own programs, past any wrapper of the same name earlier in PATH.
wl_im() {
    local tool=$1
    shift
    if command -v "$tool-im6.q16" >/dev/null 2>&1; then "$tool-im6.q16" "$@"; else "$tool" "$@"; fi
}

wl_failures=0
wl_pids=()
wl_now() { date +%s%3N; }
wl_started=$(wl_now)

# Milliseconds as seconds with two decimals.
wl_seconds() { printf '%d.%02d' $(($1 / 1000)) $(($1 % 1000 / 10)); }
wl_log() { printf '[%7ss] %s\n' "$(wl_seconds $(($(wl_now) - wl_started)))" "$*"; }
wl_fail() {
    wl_log "FAIL: $*"
    wl_failures=$((wl_failures + 1))
}
wl_die() {
    wl_log "FAIL: $*"
    exit 1
}

wl_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIPPED: $tool is not installed (scripts/setup.sh --test installs it)"
            exit "$wl_skip"
        fi
    done
}

wl_cleanup() {
    local i
    for ((i = ${#wl_pids[@]} - 1; i >= 0; i--)); do
        kill "${wl_pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#wl_pids[@]} - 1; i >= 0; i--)); do
        wait "${wl_pids[i]}" 2>/dev/null || true
    done
    wl_pids=()
}

# Starts Xvfb alone on a free display (it writes the number it took to fd 3,
# so no other run can take it first) and exports DISPLAY.
wl_start_xvfb() {
    local size=${1:-1280x1024}
    local fdFile="$wl_work/display"
    rm -f "$fdFile"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -nolisten unix-abstract 3>"$fdFile" \
        >"$wl_work/xvfb.log" 2>&1 &
    wl_pids+=($!)
    for _ in $(seq 400); do
        [[ -s "$fdFile" ]] && break
        sleep 0.05
    done
    [[ -s "$fdFile" ]] || wl_die "Xvfb did not start: $(cat "$wl_work/xvfb.log")"
    DISPLAY=":$(head -n1 "$fdFile")"
    export DISPLAY
}

# Starts Xvfb on a free display with a window manager, and exports DISPLAY.
wl_start_display() {
    wl_start_xvfb "${1:-1280x1024}"
    # A second try when the first one does not come up (seen once in a while on a busy machine).
    local attempt
    for attempt in 1 2; do
        openbox --sm-disable >"$wl_work/openbox.log" 2>&1 &
        wl_pids+=($!)
        for _ in $(seq 300); do
            wmctrl -m >/dev/null 2>&1 && break
            sleep 0.05
        done
        wmctrl -m >/dev/null 2>&1 && break
        wl_log "the window manager did not come up (try $attempt): $(tail -n 5 "$wl_work/openbox.log")"
        kill "${wl_pids[-1]}" 2>/dev/null || true
    done
    wmctrl -m >/dev/null 2>&1 || wl_die "the window manager did not start"
    wl_log "display $DISPLAY (${1:-1280x1024}) with openbox"
}

# Starts the game ($2, further arguments after it) in folder $1; sets wl_game. Its progress and
# settings go to $wl_work/user-data, never the tester's own; wl_game_env adds variables (NAME=VALUE).
# The locale is Japanese unless wl_locale names another: the game picks its edition from it, and the
# references are the Japanese game.
wl_game_env=()
wl_start_game() {
    local dir=$1 binary=$2
    shift 2
    wl_gameLog="$wl_work/game-$(date +%s%N).log"
    mkdir -p "$wl_work/user-data"
    (cd "$dir" && exec env -u LC_ALL -u LC_MESSAGES LANG="${wl_locale:-ja_JP.UTF-8}" SDL_AUDIODRIVER=dummy \
        XDG_DATA_HOME="$wl_work/user-data" "${wl_game_env[@]}" "$binary" "$@") >"$wl_gameLog" 2>&1 &
    wl_game=$!
    wl_pids+=("$wl_game")
    wl_log "started $binary in $dir (pid $wl_game)"
}

# Waits up to $1 seconds for the game to end; sets wl_status.
wl_wait_exit() {
    local deadline=$(($(wl_now) + $1 * 1000))
    while kill -0 "$wl_game" 2>/dev/null; do
        if (($(wl_now) > deadline)); then
            wl_status=timeout
            return 1
        fi
        sleep 0.1
    done
    wait "$wl_game"
    wl_status=$?
    local i
    for i in "${!wl_pids[@]}"; do
        [[ "${wl_pids[i]}" == "$wl_game" ]] && unset 'wl_pids[i]'
    done
    wl_pids=("${wl_pids[@]}")
    return 0
}

# Waits for the game's visible window; sets wl_window.
wl_wait_window() {
    wl_window=
    for _ in $(seq 600); do
        wl_window=$(xdotool search --onlyvisible --pid "$wl_game" --class komorebi 2>/dev/null | head -n1)
        [[ -n "$wl_window" ]] && break
        kill -0 "$wl_game" 2>/dev/null || wl_die "the game ended before opening its window: $(cat "$wl_gameLog")"
        sleep 0.05
    done
    [[ -n "$wl_window" ]] || wl_die "no game window after 30 s"
    wl_log "window $wl_window"
}

# Reads the window size and the letter-box the game draws into:
# wl_width, wl_height, wl_scale, wl_offsetX, wl_offsetY.
wl_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$wl_window" | grep -E '^(WIDTH|HEIGHT)=')"
    wl_width=$WIDTH
    wl_height=$HEIGHT
    local sx=$((wl_width / 640)) sy=$((wl_height / 480))
    wl_scale=$((sx < sy ? sx : sy))
    ((wl_scale < 1)) && wl_scale=1
    wl_offsetX=$(((wl_width - 640 * wl_scale) / 2))
    wl_offsetY=$(((wl_height - 480 * wl_scale) / 2))
}

# Waits until the window has the size $1 x $2.
wl_wait_size() {
    for _ in $(seq 200); do
        wl_geometry
        [[ "$wl_width" == "$1" && "$wl_height" == "$2" ]] && return 0
        sleep 0.05
    done
    wl_die "the window is ${wl_width}x${wl_height}, not $1x$2"
}

# Pointer to the centre of game pixel ($1, $2).
wl_move() {
    local x=$((wl_offsetX + $1 * wl_scale + wl_scale / 2)) y=$((wl_offsetY + $2 * wl_scale + wl_scale / 2))
    xdotool mousemove --window "$wl_window" "$x" "$y"
}

# A click of button $1 (1 left, 3 right) held for $2 seconds (80 ms, as a
# hand would; 0 sends press and release together); wl_released is the time of
# the release.
wl_click() {
    local button=${1:-1} hold=${2:-0.08}
    if [[ "$hold" == 0 ]]; then
        xdotool click "$button"
    else
        xdotool mousedown "$button"
        sleep "$hold"
        xdotool mouseup "$button"
    fi
    wl_released=$(wl_now)
    sleep 0.12
}

wl_focus() {
    xdotool windowactivate --sync "$wl_window" >/dev/null 2>&1 || xdotool windowfocus "$wl_window" || true
}

# Screenshot of the window reduced to the game's 640 x 480 picture ($1).
wl_shot() {
    local raw="$wl_work/raw.png"
    wl_im import -window "$wl_window" "$raw" 2>/dev/null || return 1
    wl_im convert "$raw" -crop "$((640 * wl_scale))x$((480 * wl_scale))+$wl_offsetX+$wl_offsetY" +repage \
        -sample 640x480 -alpha off "$1"
}

# Pixels that differ beyond the fuzz between two pictures (or a crop of them:
# $3 = WxH+X+Y).
wl_diff() {
    local a=$1 b=$2
    if [[ -n "${3:-}" ]]; then
        wl_im convert "$1" -crop "$3" +repage "$wl_work/crop-a.png"
        wl_im convert "$2" -crop "$3" +repage "$wl_work/crop-b.png"
        a="$wl_work/crop-a.png"
        b="$wl_work/crop-b.png"
    fi
    local out
    out=$(wl_im compare -metric AE -fuzz 10% "$a" "$b" null: 2>&1) || true
    echo "${out%% *}"
}

# Waits up to $4 s until the window shows the reference $2 within $3 pixels;
# keeps the screenshot as $1.png in the output folder and logs the figure.
wl_wait_screen() {
    local name=$1 ref=$2 limit=$3 timeout=$4
    local shot="$wl_out/$name.png" start ae=none
    start=$(wl_now)
    while true; do
        if wl_shot "$shot"; then
            ae=$(wl_diff "$shot" "$ref")
            if [[ "$ae" =~ ^[0-9]+$ ]] && ((ae <= limit)); then
                wl_log "screen $name matches the simulator: $ae pixels differ (limit $limit)," \
                    "after $(wl_seconds $(($(wl_now) - start))) s"
                echo "$name $ae" >>"$wl_out/differences.txt"
                return 0
            fi
        fi
        if (($(wl_now) - start > timeout * 1000)); then
            wl_fail "screen $name does not match the simulator's after $timeout s: $ae pixels differ (limit $limit); see $shot"
            echo "$name $ae FAILED" >>"$wl_out/differences.txt"
            return 1
        fi
        kill -0 "$wl_game" 2>/dev/null || wl_die "the game ended while waiting for $name: $(cat "$wl_gameLog")"
        sleep 0.1
    done
}

# Waits up to $3 s until the window no longer shows the reference $1 (more than
# $2 pixels differ).
wl_wait_change() {
    local ref=$1 limit=$2 timeout=$3 start ae
    start=$(wl_now)
    while true; do
        if wl_shot "$wl_work/change.png"; then
            ae=$(wl_diff "$wl_work/change.png" "$ref")
            [[ "$ae" =~ ^[0-9]+$ ]] && ((ae > limit)) && return 0
        fi
        if (($(wl_now) - start > timeout * 1000)); then
            wl_fail "the screen still shows $(basename "$ref") after $timeout s"
            return 1
        fi
        sleep 0.05
    done
}

# The window title as the window manager reads it (_NET_WM_NAME, UTF-8).
wl_title() {
    # UTF-8 whatever the locale: in the C locale xprop prints the title as octal escapes.
    LC_ALL=C.UTF-8 xprop -id "$wl_window" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'
}

# The id of the visible top-level window whose title is $1, if any.
wl_find_titled() {
    wmctrl -l | awk -v title="$1" '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == title) print id }' |
        head -n1
}
