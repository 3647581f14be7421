#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# benchSmoke: every bench for a moment, to see that it still builds and runs.
# Timings are not checked. The window benches need Xvfb; without it they are
# left out (and said so).
# Usage: bench/smoke.sh BUILD_DIR
set -euo pipefail
bin=${1:?usage: smoke.sh BUILD_DIR}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

expect() {  # expect FILE KEY: the bench printed a number for KEY
  grep -Eq "^$2 [0-9.]+$" "$1" || { echo "benchSmoke: no '$2' in:"; cat "$1"; exit 1; }
}

"$bin/komorebi-frame-bench" --backend headless --frames 200 --round 50 >"$out/frame"
expect "$out/frame" ratio.median
expect "$out/frame" title.build_frame_us
"$bin/komorebi-logic-bench" --only busy --benchmark_min_time=0.01 >"$out/logic"
grep -q "^busy" "$out/logic" || { cat "$out/logic"; exit 1; }
# The callgrind mode, without valgrind: its client requests do nothing.
"$bin/komorebi-logic-bench" --callgrind --only busy >"$out/callgrind"
grep -q "^frames busy 3000$" "$out/callgrind" || { cat "$out/callgrind"; exit 1; }
"$bin/komorebi-rules-bench" --benchmark_min_time=0.01 --benchmark_filter='/8$' >"$out/rules"
grep -q "^copy/8" "$out/rules" && grep -q "^steps/8" "$out/rules" || { cat "$out/rules"; exit 1; }
"$bin/komorebi-hint-bench" --packs main --stages 0 --cancel 1 >"$out/hint"
grep -Eq "^main: [0-9]+ of 2 positions planned" "$out/hint" && grep -q "^cancel: 1 searches" "$out/hint" ||
  { cat "$out/hint"; exit 1; }

if command -v Xvfb >/dev/null 2>&1; then
  # A display of its own, as the window tests take one: Xvfb picks a free number.
  # shellcheck source=../tests/window/windowLib.sh
  source "$(dirname "$0")/../tests/window/windowLib.sh"
  wl_work=$out
  trap 'wl_cleanup; rm -rf "$out"' EXIT
  wl_start_xvfb 1280x1024
  # The game stops without a sound device; CI has no sound card.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  { "$bin/komorebi-frame-bench" --backend sdl --frames 200 --round 50 >"$out/window" &&
    "$bin/komorebi-startup-bench" --rounds 1 >"$out/startup" &&
    "$bin/komorebi-memory-bench" --frames 600 >"$out/memory"; } 2>"$out/errors" || { cat "$out/errors"; exit 1; }
  expect "$out/window" ratio.median
  expect "$out/startup" ratio.startup
  expect "$out/startup" ratio.startup_software
  expect "$out/memory" memory.peak_mib
else
  echo "benchSmoke: Xvfb not found; window benches left out"
fi
echo "benchSmoke: every bench ran"
