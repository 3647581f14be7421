#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (Release) and runs them all, the window ones under
# Xvfb, then prints the figures as a table. Every figure is a ratio or a count
# taken within one run, because the machine may be shared and noisy.
# Needs Xvfb and valgrind (Debian packages xvfb, valgrind).
# Usage: bench/run.sh [BUILD_DIR]        (default: build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
for tool in Xvfb valgrind callgrind_annotate; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench/run.sh: $tool is missing" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOMOREBI_BENCH=ON -DKOMOREBI_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target komorebi-frame-bench komorebi-logic-bench komorebi-startup-bench \
  komorebi-minimal-window komorebi-memory-bench >/dev/null

out=$(mktemp -d)
# A display of its own for the window benches, as the window tests take one.
# shellcheck source=../tests/window/windowLib.sh
source tests/window/windowLib.sh
wl_work=$out
trap 'wl_cleanup; rm -rf "$out"' EXIT
wl_start_xvfb 1280x1024
# The game stops without a sound device; on a machine without one, the dummy stands in.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
display() { "$@"; }

echo "frame cost, headless ..." >&2
"$build/komorebi-frame-bench" --backend headless --frames 4000 >"$out/headless"
echo "frame cost, window ..." >&2
display "$build/komorebi-frame-bench" --backend sdl --frames 4000 >"$out/window" 2>/dev/null
echo "logic throughput ..." >&2
"$build/komorebi-logic-bench" --benchmark_min_time=1 >"$out/logic" 2>/dev/null
echo "logic instructions (callgrind) ..." >&2
(cd "$out" && valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --callgrind-out-file=cg.out \
  "$OLDPWD/$build/komorebi-logic-bench" --callgrind >frames 2>/dev/null)
echo "start-up ..." >&2
display "$build/komorebi-startup-bench" --rounds 15 >"$out/startup" 2>/dev/null
echo "memory ..." >&2
display "$build/komorebi-memory-bench" >"$out/memory" 2>/dev/null

get() { awk -v key="$2" '$1 == key { print $2 }' "$1"; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

# Instructions per gameplay frame from each callgrind dump ("Client Request: NAME").
: >"$out/perframe"
for dump in "$out"/cg.out.*; do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
  total=$(sed -n 's/^totals: //p' "$dump")
  frames=$(awk -v n="$name" '$1 == "frames" && $2 == n { print $3 }' "$out/frames")
  echo "$name $((total / frames)) $dump" >>"$out/perframe"
done
busiest=$(grep '^stage' "$out/perframe" | sort -k2 -n | tail -1)
busiestName=$(echo "$busiest" | cut -d' ' -f1)
busiestCount=$(echo "$busiest" | cut -d' ' -f2)
busyCount=$(awk '$1 == "busy" { print $2 }' "$out/perframe")

printf '\n| figure | result | goal |\n| --- | --- | --- |\n'
printf '| window frame / floor, medians (software renderer, Xvfb) | %s (%s us / %s us) | <= 1.25 |\n' \
  "$(get "$out/window" ratio.median)" "$(get "$out/window" game.median_us)" "$(get "$out/window" floor.median_us)"
printf '| window frame CPU time of the whole process (every thread), game / floor, means | %s us / %s us | |\n' \
  "$(get "$out/window" game.cpu_us)" "$(get "$out/window" floor.cpu_us)"
printf '| headless frame / floor, medians | %s (%s us / %s us) | <= 3 |\n' \
  "$(get "$out/headless" ratio.median)" "$(get "$out/headless" game.median_us)" "$(get "$out/headless" floor.median_us)"
printf '| window frame p99 / worst | %s ms / %s ms | |\n' \
  "$(ms "$(get "$out/window" game.p99_us)")" "$(ms "$(get "$out/window" game.worst_us)")"
printf '| headless frame p99 / worst | %s ms / %s ms | |\n' \
  "$(ms "$(get "$out/headless" game.p99_us)")" "$(ms "$(get "$out/headless" game.worst_us)")"
printf '| title frame that builds the play-through, window / headless | %s ms / %s ms | <= 100 ms |\n' \
  "$(ms "$(get "$out/window" title.build_frame_us)")" "$(ms "$(get "$out/headless" title.build_frame_us)")"
printf '| instructions per gameplay frame, busiest stage solution (%s) | %s | <= 20000 |\n' "$busiestName" "$busiestCount"
printf '| instructions per gameplay frame, busy bench stage | %s | |\n' "$busyCount"
awk '/^stage|^busy/ { for (i = 1; i <= NF; ++i) if ($i ~ /^frames_per_s=/) { sub("frames_per_s=", "", $i); rates = rates " " $1 " " $i } }
     END { printf "| headless logic frames per second (CPU time) | %s | |\n", rates }' "$out/logic"
printf '| start-up to first frame, game / minimal SDL program, medians | %s ms / %s ms = %s | < 150 ms, <= 1.5 |\n' \
  "$(get "$out/startup" startup.game_median_ms)" "$(get "$out/startup" startup.minimal_median_ms)" \
  "$(get "$out/startup" ratio.startup)"
printf '| start-up, game / minimal SDL program on the software renderer without OpenGL, medians | %s ms / %s ms = %s | <= 1.5 |\n' \
  "$(get "$out/startup" startup.game_median_ms)" "$(get "$out/startup" startup.minimal_software_median_ms)" \
  "$(get "$out/startup" ratio.startup_software)"
printf '| start-up, best round / CPU time to the first frame (median), game vs minimal | %s / %s ms vs %s / %s ms | |\n' \
  "$(get "$out/startup" startup.game_best_ms)" "$(get "$out/startup" startup.game_cpu_median_ms)" \
  "$(get "$out/startup" startup.minimal_best_ms)" "$(get "$out/startup" startup.minimal_cpu_median_ms)"
printf '| peak resident memory, whole game (real backend) | %s MiB | < 80 MiB |\n' "$(get "$out/memory" memory.peak_mib)"

echo
echo "What the instructions of $busiestName go to (callgrind_annotate, self cost):"
callgrind_annotate --inclusive=no "$(echo "$busiest" | cut -d' ' -f3)" 2>/dev/null |
  sed -n '/PROGRAM TOTALS/,$p' | sed -n '4,13p' | cut -c1-150
echo
echo "Memory by scene and what is kept decoded:"
grep -E '^(scene|content|renderer)' "$out/memory"
