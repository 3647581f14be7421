#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# komorebi-edit's command line: --help and --version answer on standard output
# without a window; a wrong argument or stage is refused with the usage on
# standard error and status 2.
# Run in the source tree, whose data a built editor edits.
# usage: editorCommandLine.sh EDITOR VERSION SOURCE_ROOT
set -uo pipefail
editor=$1
version=$2
cd "$3" || exit 1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# args | status | stream that must hold the text | text
cases=(
    "--help|0|stdout|Usage: komorebi-edit [--root DIR] [--pack NAME] [--stage N]"
    "--pack ../text|2|stderr|--pack ../text:"
    "--pack|2|stderr|--pack needs NAME"
    "--version|0|stdout|komorebi-edit $version"
    "--stage 9|2|stderr|--stage takes 0 to 8, not 9"
    "--stage x|2|stderr|--stage takes a whole number from 0 to 999, not 'x'"
    "--stage=-1|2|stderr|--stage takes a whole number from 0 to 999, not '-1'"
    "--stage=2 --help|0|stdout|Usage: komorebi-edit"
    "--stage|2|stderr|--stage needs N"
    "--root /nonexistent/folder|2|stderr|no such directory: /nonexistent/folder"
    "--bogus|2|stderr|unknown option '--bogus'"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r args want stream text <<<"$entry"
    # shellcheck disable=SC2086  # the arguments are split on purpose
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$editor" $args >"$out/stdout" 2>"$out/stderr"
    status=$?
    [[ "$status" == "$want" ]] || fail "komorebi-edit $args: status $status, not $want"
    grep -qF -- "$text" "$out/$stream" || fail "komorebi-edit $args: $stream lacks '$text': $(cat "$out/$stream")"
    [[ "$status" == 0 ]] && [[ -s "$out/stderr" ]] && fail "komorebi-edit $args wrote to stderr: $(cat "$out/stderr")"
done
((failures == 0)) || exit 1
echo "passed"
