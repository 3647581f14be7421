#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's command line: --help and --version answer on standard output and
# exit 0 without opening a window (the usage in Japanese with --lang ja); an
# unknown option, a missing or wrong value or a data folder without data/ is
# refused with status 2 (the usage on standard error for the first three).
# usage: commandLine.sh GAME VERSION
set -uo pipefail

game=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run ARGS...: sets status, and the output in $out/stdout and $out/stderr.
# No display: if the game started instead of answering, it could not open its
# window, and the timeout ends a hang.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 XDG_DATA_HOME="$out/user" \
        SDL_AUDIODRIVER=dummy timeout 20 "$game" "$@" >"$out/stdout" 2>"$out/stderr"
    status=$?
}

# args | status | where the usage goes (stdout/stderr) | what else that stream says
cases=(
    "--help|0|stdout|"
    "--version|0||"
    "--help --version|0|stdout|"
    "--bogus|2|stderr|unknown option '--bogus'"
    "stage3|2|stderr|unknown option 'stage3'"
    "--version -v|2|stderr|unknown option '-v'"
    "--data|2|stderr|--data needs DIR"
    "--lang fr|2|stderr|--lang must be ja or en"
    "--mute=yes|2|stderr|--mute takes no value"
    "--data /nonexistent/komorebi|2|none|--data: /nonexistent/komorebi has no data folder"
    "--pack|2|stderr|--pack needs NAME"
    "--pack ../text|2|stderr|--pack ../text:"
    "--pack nosuchpack|2|stderr|data/nosuchpack/pack"
)
usage='^Usage: komorebi \[OPTION\]\.\.\.$'
# Started without a display, the game says so and ends instead of running unseen.
run
if [[ "$status" == 1 ]] && grep -qi "no display is available" "$out/stderr"; then
    echo "ok: komorebi without a display -> status 1"
else
    fail "komorebi without a display: status $status ($(head -c 300 "$out/stderr"))"
fi
# Said in the edition's language, naming what failed: no Japanese under an English locale, no word of reinstalling.
if LC_ALL=C grep -q '[^ -~]' "$out/stderr" || grep -qi "reinstall\|DxLib" "$out/stderr"; then
    fail "komorebi without a display, English: $(head -c 300 "$out/stderr")"
fi
env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 XDG_DATA_HOME="$out/user" \
    SDL_AUDIODRIVER=dummy timeout 20 "$game" >"$out/stdout" 2>"$out/stderr"
status=$?
if [[ "$status" == 1 ]] && grep -q "画面がありません" "$out/stderr" && ! grep -q "再インストール\|DxLib" "$out/stderr"; then
    echo "ok: komorebi without a display, Japanese -> status 1, said in Japanese"
else
    fail "komorebi without a display, Japanese: status $status ($(head -c 300 "$out/stderr"))"
fi
# Starting the game may make the user data folder; answering the command line must not.
rm -rf "$out/user"

for entry in "${cases[@]}"; do
    IFS='|' read -r args want stream says <<<"$entry"
    # shellcheck disable=SC2086  # the arguments are words
    run $args
    before=$failures
    what="komorebi $args"
    [[ "$status" == "$want" ]] || fail "$what: status $status, not $want ($(head -c 300 "$out/stderr"))"
    case "$stream" in
        stdout)
            grep -q "$usage" "$out/stdout" || fail "$what: no usage on stdout"
            for option in --help --version --fullscreen --window --mute "--data DIR" --reset-progress "--lang ja|en" "--pack NAME"; do
                grep -qF -- "  $option " "$out/stdout" || fail "$what: the usage does not list $option"
            done
            [[ ! -s "$out/stderr" ]] || fail "$what: wrote to stderr: $(head -c 300 "$out/stderr")"
            ;;
        stderr)
            grep -q "$usage" "$out/stderr" || fail "$what: no usage on stderr"
            grep -qF -- "$says" "$out/stderr" || fail "$what: stderr does not say \"$says\""
            [[ ! -s "$out/stdout" ]] || fail "$what: wrote to stdout: $(head -c 300 "$out/stdout")"
            ;;
        none)
            grep -qF -- "$says" "$out/stderr" || fail "$what: stderr does not say \"$says\""
            [[ ! -s "$out/stdout" ]] || fail "$what: wrote to stdout: $(head -c 300 "$out/stdout")"
            ;;
        *)
            [[ "$(cat "$out/stdout")" == "komorebi $version" ]] || fail "$what: said '$(cat "$out/stdout")', not 'komorebi $version'"
            [[ ! -s "$out/stderr" ]] || fail "$what: wrote to stderr: $(head -c 300 "$out/stderr")"
            ;;
    esac
    ((failures == before)) && echo "ok: $what -> status $status"
done

# The usage follows --lang, else the locale.
run --lang ja --help
grep -q '^使い方: komorebi' "$out/stdout" || fail "--lang ja --help: no Japanese usage: $(head -c 200 "$out/stdout")"
env -u DISPLAY -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 timeout 20 "$game" --help >"$out/stdout" 2>&1
grep -q '^使い方: komorebi' "$out/stdout" || fail "--help in a Japanese locale: no Japanese usage"
run --lang en --help
grep -q "$usage" "$out/stdout" || fail "--lang en --help: no English usage"
[[ ! -e "$out/user" ]] || fail "answering the command line touched the user data folder"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "passed"
