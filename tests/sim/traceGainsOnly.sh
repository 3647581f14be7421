#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/trace_gains_only.py passes a trace that only gained lines and fails
# one that lost or reordered a line, naming the first line lost.
# Usage: traceGainsOnly.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
root=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"
check() { /usr/bin/python3 "$root/scripts/trace_gains_only.py" "$@"; }

printf '1 clearScreen\n1 playSound data/se/v5.mp3 3\n2 present\n' >old.trace
printf '1 clearScreen\n1 playSound data/se/v5.mp3 3\n1 playSound data/se/cue/switch.mp3 1\n2 present\n2 playSound data/se/cue/switch.mp3 1\n' >gained.trace
printf '1 clearScreen\n2 present\n1 playSound data/se/cue/switch.mp3 1\n' >lost.trace
printf '1 playSound data/se/v5.mp3 3\n1 clearScreen\n2 present\n' >reordered.trace

out=$(check old.trace gained.trace)
grep -q '^3 lines kept in order; 2 added$' <<<"$out" || { echo "gained: $out"; exit 1; }
grep -q '+     2  playSound data/se/cue/switch.mp3' <<<"$out" || { echo "gained: $out"; exit 1; }
out=$(check old.trace old.trace)
grep -q '^3 lines kept in order; 0 added$' <<<"$out" || { echo "same: $out"; exit 1; }
for broken in lost reordered; do
    if out=$(check old.trace $broken.trace); then
        echo "$broken: passed"
        exit 1
    fi
    grep -q '^lost: line ' <<<"$out" || { echo "$broken: $out"; exit 1; }
done
grep -q 'line 2 of old.trace: 1 playSound data/se/v5.mp3 3' <<<"$(check old.trace lost.trace || true)" ||
    { echo "lost: does not name the line"; exit 1; }
echo "traceGainsOnly: ok"
