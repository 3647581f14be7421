#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reliability checks, run by CI after scripts/test.sh:
#   1. the whole test suite and the replay verification under AddressSanitizer
#      and UndefinedBehaviorSanitizer (gcc, build/asan);
#   2. the whole-game replay under valgrind memcheck: no error, no definite leak;
#   3. determinism: every replay's state file byte for byte equal between a
#      GCC release build (build/release) and a Clang release build (build/clang);
#   4. each libFuzzer target for 45 s (scripts/fuzz.sh 45, build/fuzz): four targets
#      in the three minutes three took before;
#   5. the soak: a million frames of random input across every scene.
# Every step runs even when an earlier one failed; the summary names each.
# Usage: scripts/reliability.sh [--fuzz-seconds N] [--soak-frames N]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fuzzSeconds=45
soakFrames=1000000
while (( $# )); do
  case $1 in
    --fuzz-seconds) fuzzSeconds=$2; shift 2 ;;
    --soak-frames) soakFrames=$2; shift 2 ;;
    *) echo "usage: scripts/reliability.sh [--fuzz-seconds N] [--soak-frames N]" >&2; exit 2 ;;
  esac
done
jobs=2  # the machine is shared: never more
logs=$root/build/reliability
mkdir -p "$logs"
export SDL_AUDIODRIVER=dummy

# --- tools: the test packages, plus clang with its fuzzer runtime and valgrind ---
scripts/setup.sh --test
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-14-dev)
command -v valgrind >/dev/null 2>&1 || need+=(valgrind)
if (( ${#need[@]} )); then
  echo "reliability: installing ${need[*]}"
  sudo=(); [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

summary=()
failed=0
# run NAME FUNCTION: runs the step in a subshell with -e on, times it and
# keeps its last lines for the summary.
run() {
  local name=$1 fn=$2 start rc
  echo
  echo "=== reliability: $name ==="
  start=$(date +%s)
  set +e
  ( set -euo pipefail; "$fn" ) 2>&1 | tee "$logs/$name.log"
  rc=${PIPESTATUS[0]}
  set -e
  local took=$(( $(date +%s) - start ))
  local note
  note=$(grep -E '^(RESULT|SKIPPED)' "$logs/$name.log" | tail -3 | tr '\n' ';' || true)
  if (( rc == 0 )); then
    summary+=("PASS  $name (${took}s) ${note}")
  else
    summary+=("FAIL  $name (${took}s, exit $rc) ${note} -- see $logs/$name.log")
    failed=$((failed + 1))
  fi
}

lastInputFrame() {  # the last frame that carries an event in an input script
  sed -e 's/#.*//' "$1" | awk 'NF >= 2 && $1 ~ /^[0-9]+$/ && $1 > last { last = $1 } END { print last + 0 }'
}
replayStage() {  # "game" or the stage number from a replay's header
  sed -n 's/^#[[:space:]]*stage:[[:space:]]*\([0-9a-z]*\).*/\1/p' "$1" | head -1
}

sanitizers() {
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DKOMOREBI_SANITIZE=ON \
        -DKOMOREBI_TESTS=ON >/dev/null
  cmake --build build/asan -j"$jobs"
  # Full unwinding: the stacks of leaks inside libraries built without frame pointers must be
  # complete for the suppressions to match them.
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:fast_unwind_on_malloc=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks inside third-party libraries only (see the file).
  [[ -f tests/reliability/lsan.supp ]] && export LSAN_OPTIONS=suppressions=$root/tests/reliability/lsan.supp:print_suppressions=0
  # Solving all nine stages takes twenty minutes here; the solver's own tests run instead.
  (cd build/asan && ctest --output-on-failure -j"$jobs" --timeout 1800 -E '^solveStages$')
  if [[ -d replays ]] && compgen -G "replays/*.replay" >/dev/null; then
    build/asan/komorebi-sim verify replays/ --root .
  else
    echo "SKIPPED: no replays/*.replay to verify"
  fi
  echo "RESULT: ctest and replay verification clean under ASan+UBSan"
}

releaseBuilds() {
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKOMOREBI_TESTS=OFF >/dev/null
  cmake --build build/release -j"$jobs" --target komorebi-sim komorebi-soak
  cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DKOMOREBI_TESTS=OFF >/dev/null
  cmake --build build/clang -j"$jobs" --target komorebi-sim
}

memcheck() {
  local supp=()
  [[ -f tests/reliability/valgrind.supp ]] && supp=(--suppressions=tests/reliability/valgrind.supp)
  # Every scene in a short soak first; its own verdict (exit 1) does not count here, valgrind's (3) does.
  local rc=0
  valgrind --tool=memcheck --error-exitcode=3 --leak-check=full --errors-for-leak-kinds=definite \
           --show-leak-kinds=definite "${supp[@]}" \
           build/release/komorebi-soak --root . --frames 200000 >"$logs/valgrind-soak.out" 2>&1 || rc=$?
  tail -n 25 "$logs/valgrind-soak.out"
  if (( rc > 1 )); then
    echo "memcheck: the soak under valgrind ended with status $rc"
    return 1
  fi
  echo "RESULT: 200000 soak frames under memcheck: $(grep -E 'ERROR SUMMARY' "$logs/valgrind-soak.out" | cut -d' ' -f2- | tr -s ' ')"
  local replay=replays/whole_game.replay
  if [[ ! -f $replay ]]; then
    echo "SKIPPED: $replay does not exist yet"
    return 0
  fi
  local frames=$(( $(lastInputFrame "$replay") + 600 ))
  valgrind --tool=memcheck --error-exitcode=3 --leak-check=full --errors-for-leak-kinds=definite \
           --show-leak-kinds=definite "${supp[@]}" \
           build/release/komorebi-sim --root . --input "$replay" --frames "$frames" 2>&1 | tee "$logs/valgrind.out"
  local summary
  summary=$(grep -E 'ERROR SUMMARY|definitely lost' "$logs/valgrind.out" | tr -s ' ' | cut -d' ' -f2- | tr '\n' ' ')
  echo "RESULT: $replay, $frames frames under memcheck: $summary"
}

determinism() {
  local out=build/reliability/state
  rm -rf "$out"
  mkdir -p "$out"
  local count=0 differ=0 replay
  shopt -s nullglob
  for replay in replays/*.replay; do
    local name stage frames args=()
    name=$(basename "$replay" .replay)
    stage=$(replayStage "$replay")
    frames=$(( $(lastInputFrame "$replay") + 10000 ))  # as long as the verification waits for a clear
    [[ $stage =~ ^[0-9]+$ ]] && args=(--stage "$stage")
    local status=()
    for compiler in release clang; do
      # Exit 1 (a fatal error of the game, e.g. a later stage still missing) is compared like the rest.
      local rc=0
      build/$compiler/komorebi-sim --root . "${args[@]}" --input "$replay" --frames "$frames" \
        --state "$out/$name.$compiler.jsonl" >/dev/null 2>"$out/$name.$compiler.err" || rc=$?
      status+=("$rc")
      if (( rc > 1 )); then
        echo "CRASH    $name: the $compiler build ended with status $rc"
        cat "$out/$name.$compiler.err"
        differ=$((differ + 1))
      fi
    done
    count=$((count + 1))
    if [[ ${status[0]} != "${status[1]}" ]]; then
      echo "DIFFERS  $name: exit status ${status[0]} (GCC) against ${status[1]} (Clang)"
      differ=$((differ + 1))
      continue
    fi
    local lines
    lines=$(wc -l < "$out/$name.release.jsonl")
    if cmp -s "$out/$name.release.jsonl" "$out/$name.clang.jsonl"; then
      echo "same     $name: $frames frames, $lines state lines, $(wc -c < "$out/$name.release.jsonl") bytes"
    else
      differ=$((differ + 1))
      echo "DIFFERS  $name: first difference:"
      cmp "$out/$name.release.jsonl" "$out/$name.clang.jsonl" || true
      diff <(head -c 200000 "$out/$name.release.jsonl") <(head -c 200000 "$out/$name.clang.jsonl") | head -6 || true
    fi
  done
  if (( count == 0 )); then
    echo "SKIPPED: no replays/*.replay"
    return 0
  fi
  echo "RESULT: $((count - differ)) of $count replays give byte-identical state files with GCC and Clang"
  (( differ == 0 ))
}

fuzzing() {
  scripts/fuzz.sh "$fuzzSeconds" | tee "$logs/fuzz.out"
  grep -E '^  (record|stage|story|script):' "$logs/fuzz.out" | sed 's/^  /RESULT: fuzz /'
}

soak() {
  build/release/komorebi-soak --root . --frames "$soakFrames" | tee "$logs/soak.out"
  echo "RESULT: soak of $soakFrames frames passed;$(sed -n 's/^soak: resident memory://p' "$logs/soak.out")"
}

run sanitizers sanitizers
run release-builds releaseBuilds
run memcheck memcheck
run determinism determinism
run fuzzing fuzzing
run soak soak

echo
echo "=== reliability summary ==="
printf '%s\n' "${summary[@]}"
echo "$(( ${#summary[@]} - failed )) passed, $failed failed"
exit $(( failed != 0 ))
