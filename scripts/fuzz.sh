#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in build/fuzz and runs each for the
# given number of seconds (default 60), one after the other.
# Usage: scripts/fuzz.sh [seconds] [target...]   (targets: record stage story script)
# Seeds: tests/fuzz/corpus/<target>/ plus inputs made from data/text.
# What the fuzzer adds goes to build/fuzz/corpus/<target>/, crashes to
# build/fuzz/crashes/<target>/. Exits non-zero when a target found a crash,
# a leak, a timeout or ran out of memory; inputs libFuzzer only reports as slow
# (slow-unit-*, e.g. while the machine was busy) are listed, not counted.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
targets=("$@")
(( ${#targets[@]} )) || targets=(record stage story script)
build=$root/build/fuzz  # absolute: the targets change their working directory

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (Debian: clang libclang-rt-14-dev)" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DKOMOREBI_FUZZ=ON -DKOMOREBI_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target komorebi-fuzz-record komorebi-fuzz-stage komorebi-fuzz-story komorebi-fuzz-script

# Seeds from the real data folder.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{record,stage,story,script}
for replay in replays/*.replay; do
  [[ -f $replay ]] && cp "$replay" "$seeds/script/$(basename "$replay")"
done
for file in data/text/*; do
  [[ -f $file ]] && cp "$file" "$seeds/record/$(basename "$file")"
done
clicks() {  # count groups of "wait, x, y, action" bytes
  local i
  for (( i = 0; i < $1; i++ )); do printf "$2"; done
}
for map in data/text/map_*; do
  [[ -f $map ]] || continue
  n=${map##*_}
  {
    cat "$map"; printf '\0'
    [[ -f data/text/gimmick_$n ]] && cat "data/text/gimmick_$n"; printf '\0'
    clicks 6 '\x18\x90\xd0\x00\x10\xb0\xa0\x03\x20\x60\xc0\x05'
  } > "$seeds/stage/real_$n"
done
if [[ -f data/text/opening && -f data/text/ending ]]; then
  { cat data/text/opening; printf '\0'; cat data/text/ending; printf '\0'; clicks 60 '\x04\x80\x80\x00'; } \
    > "$seeds/story/real"
fi

summary=()
status=0
for target in "${targets[@]}"; do
  exe=$build/komorebi-fuzz-$target
  work=$build/corpus/$target
  crashes=$build/crashes/$target
  log=$build/$target.log
  rm -rf "$crashes"
  mkdir -p "$work" "$crashes"
  case $target in
    record) maxLen=8192 ;;
    stage) maxLen=16384 ;;
    *) maxLen=4096 ;;
  esac
  echo "fuzz: $target for ${seconds}s (log: $log)"
  start=$(date +%s)
  set +e
  # One process at a time and niced: the machine is shared.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    nice -n 10 "$exe" "$work" "$root/tests/fuzz/corpus/$target" "$seeds/$target" \
      -max_total_time="$seconds" -max_len="$maxLen" -timeout=30 -rss_limit_mb=4096 \
      -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$crashes/" >"$log" 2>&1
  rc=$?
  set -e
  took=$(( $(date +%s) - start ))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o "cov: [0-9]*" "$log" | tail -1 | cut -d" " -f2 || true)
  ft=$(grep -o "ft: [0-9]*" "$log" | tail -1 | cut -d" " -f2 || true)
  corpus=$(find "$work" -type f | wc -l)
  found=$(find "$crashes" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$crashes" -type f -name 'slow-unit-*' | wc -l)
  line="$target: ${took}s, ${execs:-?} execs, cov ${cov:-?}, ft ${ft:-?}, corpus $corpus, crash files $found, slow units $slow, exit $rc"
  summary+=("$line")
  if (( rc != 0 || found != 0 )); then
    status=1
    echo "fuzz: $target FAILED, see $log and $crashes" >&2
    grep -m5 -E 'ERROR|SUMMARY|deadly|timeout' "$log" >&2 || true
  fi
done
echo "fuzz summary:"
printf '  %s\n' "${summary[@]}"
exit $status
