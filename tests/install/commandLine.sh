#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's command line: --help and --version answer on standard output and
# exit 0 without opening a window; anything else is refused with the usage on
# standard error and status 2.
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
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$game" "$@" >"$out/stdout" 2>"$out/stderr"
    status=$?
}

# args | status | where the usage goes (stdout/stderr) | what else that stream says
cases=(
    "--help|0|stdout|"
    "--version|0||"
    "--help --version|0|stdout|"
    "--bogus|2|stderr|unknown argument '--bogus'"
    "stage3|2|stderr|unknown argument 'stage3'"
    "--version -v|2|stderr|unknown argument '-v'"
    "--lang en --version|0||"
    "--lang ja --help|0|stdout|"
    "--lang de|2|stderr|--lang takes ja or en"
    "--lang|2|stderr|--lang takes ja or en"
    "--lang english|2|stderr|--lang takes ja or en"
    "--pack|2|stderr|--pack needs a name"
    "--pack ../text|2|stderr|--pack ../text:"
    "--pack nosuchpack|2|stderr|data/nosuchpack/pack"
)
# Started without a display, the game says so and ends instead of running unseen.
run
if [[ "$status" == 1 ]] && grep -q "no display is available" "$out/stderr"; then
    echo "ok: komorebi without a display -> status 1"
else
    fail "komorebi without a display: status $status ($(head -c 300 "$out/stderr"))"
fi

for entry in "${cases[@]}"; do
    IFS='|' read -r args want stream says <<<"$entry"
    # shellcheck disable=SC2086  # the arguments are words
    run $args
    before=$failures
    what="komorebi $args"
    [[ "$status" == "$want" ]] || fail "$what: status $status, not $want ($(head -c 300 "$out/stderr"))"
    case "$stream" in
        stdout)
            grep -q '^Usage: komorebi \[--lang ja|en\] \[--help\] \[--version\]$' "$out/stdout" || fail "$what: no usage on stdout"
            [[ ! -s "$out/stderr" ]] || fail "$what: wrote to stderr: $(head -c 300 "$out/stderr")"
            ;;
        stderr)
            grep -q '^Usage: komorebi \[--lang ja|en\] \[--help\] \[--version\]$' "$out/stderr" || fail "$what: no usage on stderr"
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

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "passed"
