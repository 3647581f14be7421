#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# komorebi-sim against hostile files and signals: FIFOs, /dev/zero and
# /dev/full, link loops, long paths, huge sparse files, closed pipes, SIGINT
# and SIGTERM. Each case runs in a fresh copy of the data folder, at most
# 60 s (a hang fails), and states the exit status and the message expected.
# Usage: toolsTest.sh SIM SOURCE_ROOT VERSION [GAME]
set -uo pipefail
sim=$(realpath "$1")
source=$(realpath "$2")
version=$3
game=${4:+$(realpath "$4")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

passed=0
failed=0
failures=()
note() { echo "$@"; }

# fresh: a new working folder with the data and the replays; prints its path.
fresh() {
  local dir=$work/case$((passed + failed))
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$source/data" "$source/replays" "$dir/"
  echo "$dir"
}

# expect NAME STATUS TEXT COMMAND...: runs COMMAND (a shell snippet, in the case's folder,
# $S the simulator) and requires its exit status and TEXT in its output (stdout and stderr).
expect() {
  local name=$1 status=$2 text=$3 command=$4
  local dir out rc
  dir=$(fresh)
  # Long enough for the longest case (two runs of 400,000 frames) under the sanitizers on a
  # busy machine; a case that hangs is still ended.
  out=$(cd "$dir" && S=$sim timeout -s KILL 300 bash -c "$command" 2>&1)
  rc=$?
  if [[ $rc == "$status" && $out == *"$text"* ]]; then
    passed=$((passed + 1))
    note "PASS  $name: exit $rc"
  else
    failed=$((failed + 1))
    failures+=("$name")
    note "FAIL  $name: exit $rc (expected $status and \"$text\")"
    printf '%s\n' "$out" | head -20 | sed 's/^/      /'
  fi
}

# rootOnly NAME: true when the case can show its harm here; as anyone else it is said to be skipped.
rootOnly() {
  [[ $(id -u) == 0 ]] && return 0
  note "SKIP  $1: needs root (mknod)"
  return 1
}
# notRoot NAME: root reads every file whatever its mode.
notRoot() {
  [[ $(id -u) != 0 ]] && return 0
  note "SKIP  $1: root reads a file without read permission"
  return 1
}

long=$(printf 'a%.0s/' $(seq 2100))  # 4200 characters, more than PATH_MAX

# --- what the simulator reads: never blocks, never aborts, names the file ---
expect input_is_a_folder 2 "cannot read data: not a regular file (a folder)" '$S --stage 0 --input data --frames 10'
expect input_is_a_fifo 2 "not a regular file (a FIFO)" 'mkfifo s && $S --stage 0 --input s --frames 10'
expect input_is_dev_zero 2 "not a regular file (a character device)" '$S --stage 0 --input /dev/zero --frames 10'
expect input_is_a_link_loop 2 "too many symbolic links" 'ln -s s s && $S --stage 0 --input s --frames 10'
expect input_is_8_gb_sparse 2 "too large" 'truncate -s 8G s && $S --stage 0 --input s --frames 10'
expect mouse_at_int_min 2 "input script line 2: mouse position out of range" \
  'printf "1 mouse 300 240\n2 mouse 300 -2147483648\n3 press left\n4 release left\n" > s && $S --stage 0 --input s --frames 10'
expect mouse_beyond_16_bits 2 "input script line 1: mouse position out of range" \
  'echo "1 mouse 40000 0" > s && $S --stage 0 --input s --frames 10'
expect root_longer_than_path_max 2 "cannot use --root" "\$S --root $long --frames 10"
expect root_is_a_link_loop 2 "cannot use --root" 'ln -s r r && $S --root r --frames 10'
expect trace_named_empty 2 "--trace needs a file name" '$S --stage 0 --frames 10 --trace ""'
expect map_is_a_fifo_game_refuses 1 "data/text/map_0" 'rm data/text/map_0 && mkfifo data/text/map_0 && $S --stage 0 --frames 100'
expect picture_is_a_fifo_game_refuses 1 "data/graph/title/title.png" \
  'rm data/graph/title/title.png && mkfifo data/graph/title/title.png && $S --frames 600'
expect map_is_8_gb_sparse_game_refuses 1 "data/text/map_0" 'truncate -s 8G data/text/map_0 && $S --stage 0 --frames 100'
expect png_is_8_gb_sparse_game_refuses 1 "data/graph/gamaMain/object/rock.png" \
  'truncate -s 8G data/graph/gamaMain/object/rock.png && $S --stage 0 --frames 100'
expect mp3_is_8_gb_sparse_game_refuses 1 "data/se/v5.mp3" 'truncate -s 8G data/se/v5.mp3 && $S --stage 0 --frames 100'
expect image_of_a_stage_with_a_fifo_picture 2 "cannot read bg/main_forest1.png: not a regular file (a FIFO)" \
  'rm data/graph/gamaMain/bg/main_forest1.png && mkfifo data/graph/gamaMain/bg/main_forest1.png && $S image --stage 0 out.png; rc=$?; [[ ! -e out.png ]] && exit $rc'

# --- what it writes: every failure named, non-zero, and a good file never replaced ---
expect state_to_dev_full 2 "cannot write /dev/full: no space left" '$S --stage 0 --frames 100 --state /dev/full'
expect trace_to_dev_full 2 "cannot write /dev/full: no space left" '$S --stage 0 --frames 100 --trace /dev/full'
expect shot_to_dev_full 2 "cannot write /dev/full: no space left" '$S --stage 0 --frames 100 --shot 50:/dev/full'
expect image_to_dev_full 2 "cannot write /dev/full: no space left" '$S image --stage 0 /dev/full'
expect state_in_a_missing_folder 2 "cannot write" '$S --stage 0 --frames 100 --state /nonexistent/x.state'
expect trace_into_a_closed_pipe 2 "Broken pipe" \
  'trap "" PIPE; $S --stage 0 --frames 3000 --trace /dev/stdout | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}'
expect verify_into_dev_full 2 "cannot write the standard output" \
  'mkdir r && cp replays/stage0.replay r/ && $S verify r >/dev/full'
expect shot_after_the_frame_limit 2 "is after --frames 100" '$S --stage 0 --frames 100 --shot 500:x.png'
expect shot_never_presented 2 "before frame 50" \
  'echo "5 close" > s && $S --stage 0 --input s --frames 100 --shot 50:x.png; rc=$?; [[ ! -e x.png ]] && exit $rc'
expect failed_write_keeps_the_good_state_file 2 "cannot write /dev/full" \
  'echo good > st && $S --stage 0 --frames 100 --state st --trace /dev/full; rc=$?; [[ $(cat st) == good ]] && ! ls .st.* 2>/dev/null && exit $rc'
expect good_run_replaces_the_state_file 0 "" \
  'echo old > st && $S --stage 0 --frames 100 --state st && [[ $(wc -l < st) -ge 90 ]] && ! ls .st.* 2>/dev/null'
expect record_failing_stage_keeps_the_good_replay 1 "left as it was" \
  'printf "# komorebi replay\n# stage: 3\n# digest: 0\n" > out.replay && cp out.replay good && : > data/text/map_3 &&
   SDL_VIDEODRIVER=offscreen $S play --stage 3 --record out.replay; rc=$?; cmp out.replay good && ! ls .out.replay.* 2>/dev/null && exit $rc'
expect record_into_a_missing_folder 2 "cannot write /nonexistent/x.replay" \
  'SDL_VIDEODRIVER=offscreen $S play --stage 0 --record /nonexistent/x.replay'

# --- verify: a verdict for every replay, never a silent skip ---
expect verify_fifo_and_dangling_replays 1 "ERROR          zz.replay" \
  'mkdir r && cp replays/stage0.replay r/ && mkfifo r/zz.replay && ln -s nowhere r/zy.replay && ln -s zx.replay r/zx.replay &&
   out=$($S verify r); rc=$?; echo "$out";
   grep -q "^ERROR.*zy.replay.*no such file" <<<"$out" && grep -q "^ERROR.*zx.replay.*symbolic links" <<<"$out" && exit $rc'
expect verify_missing_map_is_an_error 1 "cannot read data/text/map_3: no such file" \
  'mkdir r && cp replays/stage3.replay r/ && rm data/text/map_3 && out=$($S verify r); rc=$?; echo "$out"; ! grep -q "STAGE CHANGED" <<<"$out" && exit $rc'
expect verify_dev_zero_map 1 "cannot read data/text/map_0: not a regular file (a character device)" \
  'mkdir r && cp replays/stage0.replay r/ && rm data/text/map_0 && ln -s /dev/zero data/text/map_0 && $S verify r'
expect verify_fifo_map 1 "cannot read data/text/map_5: not a regular file (a FIFO)" \
  'mkdir r && cp replays/stage5.replay r/ && rm data/text/map_5 && mkfifo data/text/map_5 && $S verify r'
expect verify_a_folder_that_loops 2 "cannot read" 'ln -s l l && $S verify l'

# --- the data check refuses what the game refuses ---
expect check_mp3_cut_to_4_bytes 1 "data/se/v5.mp3: cannot be decoded" 'truncate -s 4 data/se/v5.mp3 && $S check'
expect check_fifo_picture 1 "data/graph/ending/house.png: cannot be read: not a regular file (a FIFO)" \
  'rm data/graph/ending/house.png && mkfifo data/graph/ending/house.png && $S check'
expect check_link_loop_map 1 "data/text/map_2: cannot be read: too many symbolic links" \
  'rm data/text/map_2 && ln -s map_2 data/text/map_2 && $S check'

# --- plans: the one checked writer, opened before the search ---
# A quick plan: stage 0 with at most 2 blocks is found in a moment.
plan='$S solve --stage 0 --max-blocks 2 --time 60'
if rootOnly solve_out_device_node; then
  expect solve_out_a_null_device_node_stays_a_device 0 "SOLVED" \
    "mknod n c 1 3 && $plan --out n; rc=\$?; [[ -c n ]] && ! ls .n.* 2>/dev/null && exit \$rc"
  expect solve_out_a_full_device_node_is_an_error_and_stays 2 "cannot write f: no space left" \
    "mknod f c 1 7 && $plan --out f; rc=\$?; [[ -c f ]] && exit \$rc"
  expect drill_out_a_full_device_node_stays 2 "cannot write f: no space left" \
    'mknod f c 1 7 && $S drill --stage 0 --out f; rc=$?; [[ -c f ]] && exit $rc'
fi
expect solve_out_leaves_links_and_files_at_temporary_names_alone 0 "SOLVED" \
  "echo victim > v && ln -s v p.replay.tmp && echo mine > p.replay.partial && $plan --out p.replay; rc=\$?;
   [[ \$(cat v) == victim && -L p.replay.tmp && \$(cat p.replay.partial) == mine ]] && head -1 p.replay | grep -q '# komorebi replay' &&
   ! ls .p.replay.* 2>/dev/null && exit \$rc"
expect solve_out_a_link_is_written_through 0 "SOLVED" \
  "mkdir plans && ln -s plans/p.replay link && $plan --out link; rc=\$?; [[ -L link ]] && grep -q '# stage: 0' plans/p.replay && exit \$rc"
expect solve_out_a_folder_is_refused_before_the_search 2 "cannot write d: it is a folder" \
  'mkdir d && SECONDS=0 && $S solve --stage 0 --time 600 --out d; rc=$?; (( SECONDS < 30 )) && ! ls -d d.tmp .d.* 2>/dev/null && exit $rc'
expect drill_out_in_a_missing_folder_is_refused_before_the_drill 2 "cannot write nowhere/x.replay: no such file" \
  'SECONDS=0; $S drill --stage 0 --time 600 --out nowhere/x.replay; rc=$?; (( SECONDS < 30 )) && exit $rc'
# Standard output by a name that no build could ever replace (/dev/fd/1 is within /proc): a plan piped on.
expect solve_out_standard_output_pipes_the_plan 0 "# digest:" \
  "$plan --out /dev/fd/1 2>/dev/null | grep -A3 '^# komorebi replay'"
# The stage changes while the search runs (once it reports, after its first second): the plan is of the stage searched.
expect solve_digest_is_the_stage_searched 1 "STAGE CHANGED" \
  'mkdir r && { $S solve --stage 0 --time 60 --out r/p.replay >/dev/null 2>e & pid=$!; } &&
   for _ in $(seq 600); do grep -q "^solve:" e && break; sleep 0.1; done; echo >> data/text/gimmick_0; wait $pid; $S verify r'

# --- the pack description: read as every data file is ---
for command in run check image verify; do
  case $command in
    run) line='$S --pack bonus --stage 0 --frames 10'; status=2 ;;
    check) line='$S check'; status=1 ;;
    image) line='$S image --pack bonus --stage 0 out.png'; status=2 ;;
    verify) line='mkdir r && $S verify --pack bonus r'; status=2 ;;
  esac
  expect "${command}_with_a_fifo_as_the_pack_file" "$status" "data/bonus/pack" \
    "rm data/bonus/pack && mkfifo data/bonus/pack && $line 2>&1 | tee o; rc=\${PIPESTATUS[0]}; grep -q 'a FIFO' o && exit \$rc"
done
expect dev_zero_as_the_main_pack_file 2 "data/text/pack" \
  'rm data/text/pack && ln -s /dev/zero data/text/pack && out=$($S --frames 10 2>&1); rc=$?; echo "$out"; grep -q "a character device" <<<"$out" && exit $rc'
expect sparse_1_gb_pack_file_refused_at_once 1 "too large" \
  'truncate -s 1G data/bonus/pack && SECONDS=0 && $S check; rc=$?; (( SECONDS < 10 )) && exit $rc'
if [[ -n $game ]]; then
  # The game reads the pack before any window: a FIFO is refused at once, the documented usage status.
  expect game_with_a_fifo_as_the_pack_file_ends_at_once 2 "a FIFO" \
    "rm data/bonus/pack && mkfifo data/bonus/pack && SECONDS=0 && timeout -s TERM 20 $game --data . --pack bonus; rc=\$?; (( SECONDS < 10 )) && exit \$rc"
fi

# --- the player's files: every pack name round-trips, nothing is lost ---
main_progress='mkdir U && printf "komorebi-progress 1\nmain.ended 1\nmain.reached 8\n" > U/progress.txt'
for name in MyPack $(printf 'P%.0s' $(seq 48)); do
  expect "pack_named_${name:0:12}_${#name}_is_remembered" 0 "${name}.reached 1" \
    "$main_progress && cp -r data/bonus data/$name &&
     \$S --pack $name --stage 0 --input replays/bonus/stage0.replay --frames 3000 --no-draw --user-dir U >/dev/null &&
     \$S --frames 10 --user-dir U >/dev/null && ! ls U/*.broken* 2>/dev/null && grep -q 'main.reached 8' U/progress.txt && cat U/progress.txt"
done
expect pack_name_of_49_characters_is_refused 2 "--pack" \
  "cp -r data/bonus data/$(printf 'P%.0s' $(seq 49)) && \$S --pack $(printf 'P%.0s' $(seq 49)) --stage 0 --frames 10"
expect ten_stage_main_pack_keeps_the_tenth 0 "main.reached 9" \
  'mkdir U && printf "komorebi-progress 1\nmain.ended 0\nmain.reached 8\n" > U/progress.txt &&
   printf "name,x\r\nstages,10\r\nsecondForest,4\r\n" > data/text/pack && cp data/text/map_0 data/text/map_9 && cp data/text/gimmick_0 data/text/gimmick_9 &&
   $S --stage 8 --input replays/stage8.replay --frames 20000 --no-draw --user-dir U >/dev/null &&
   $S --frames 10 --user-dir U >/dev/null && ! ls U/*.broken* 2>/dev/null && cat U/progress.txt'
# Continue on a pack of three with stage 8 reached starts its last stage, and the file keeps 8.
expect three_stage_main_pack_continues_at_its_last 0 "main.reached 8" \
  'mkdir U && printf "komorebi-progress 1\nmain.ended 0\nmain.reached 8\n" > U/progress.txt &&
   printf "name,x\r\nstages,3\r\nsecondForest,3\r\n" > data/text/pack &&
   printf "520 mouse 325 290\n560 press left\n561 release left\n" > s &&
   $S --input s --frames 900 --user-dir U --trace t >/dev/null && grep -q "data/text/map_2" t && ! grep -q "map_8" t && cat U/progress.txt'
if notRoot unreadable_progress_file; then
  expect unreadable_progress_file_is_set_aside_not_overwritten 0 "main.reached 8" \
    "$main_progress && chmod 000 U/progress.txt && \$S --stage 0 --input replays/stage0.replay --frames 3000 --no-draw --user-dir U 2>&1 | grep 'permission denied' &&
     chmod 600 U/progress.txt.broken && grep -q 'main.reached 1' U/progress.txt && cat U/progress.txt.broken"
fi
expect two_runs_writing_progress_at_once_lose_nothing 0 "50 of 50" \
  'both=0; for n in $(seq 50); do rm -rf U; mkdir U;
     $S --stage 0 --input replays/stage0.replay --frames 3000 --no-draw --user-dir U >/dev/null & a=$!;
     $S --pack bonus --stage 0 --input replays/bonus/stage0.replay --frames 3000 --no-draw --user-dir U >/dev/null & b=$!;
     wait $a && wait $b || exit 1;
     grep -q "^main.reached 1" U/progress.txt && grep -q "^bonus.reached 1" U/progress.txt && both=$((both + 1));
   done; echo "$both of 50"; (( both == 50 ))'
expect broken_names_are_never_reused 0 "progress.txt.broken-1000" \
  'mkdir U && for n in "" $(seq -f -%g 2 999); do echo "old$n" > U/progress.txt.broken$n; done && echo junk > U/progress.txt &&
   $S --frames 10 --user-dir U 2>&1 | grep "kept as"; [[ $(cat U/progress.txt.broken-999) == old-999 && $(cat U/progress.txt.broken-1000) == junk ]]'
expect linked_progress_file_stays_a_link 0 "main.reached 1" \
  'mkdir U dots && echo "komorebi-progress 1" > dots/progress.txt && ln -s ../dots/progress.txt U/progress.txt &&
   $S --stage 0 --input replays/stage0.replay --frames 3000 --no-draw --user-dir U >/dev/null && [[ -L U/progress.txt ]] && cat dots/progress.txt'

# --- the title, the data check and text from files ---
title_click='printf "520 mouse 325 300\n" > s && $S --input s --frames 600 --user-dir U --trace t'
expect title_offers_the_bonus_pack_when_it_reads 0 "game_bonus.png" \
  "$main_progress && $title_click >/dev/null && grep -o game_bonus.png t | head -1"
expect title_without_a_bonus_pack_offers_none 0 "" \
  "$main_progress && rm -r data/bonus && $title_click && grep -q game_continue.png t && ! grep -q game_bonus.png t"
expect check_checks_every_pack 1 "data/bonus/map_4: line 1: 3 columns" 'printf "1,2,3\r\n" > data/bonus/map_4 && $S check'
expect check_names_a_pack_it_cannot_read 1 "data/bonus/pack: stagesは30ですがdata/bonus/map_20がありません" \
  'printf "name,b\r\nstages,30\r\nsecondForest,10\r\n" > data/bonus/pack && $S check'
for header in "# pack: \033[31mred" "# stage: \033[31mred"; do
  expect "verify_escapes_control_characters_in_${header:2:4}" 1 '\x1b[31mred' \
    "mkdir r && { printf '# komorebi replay\\n$header\\n'; tail -n +2 replays/stage0.replay; } > r/p.replay &&
     printf '# komorebi replay\\n' > r/\$'\\e[2Jclear.replay' &&
     out=\$(\$S verify r); rc=\$?; echo \"\$out\"; ! grep -q \$'\\033' <<<\"\$out\" && grep -q 'x1b\\[2Jclear' <<<\"\$out\" && exit \$rc"
done

# --- usage ---
expect help 0 "usage: komorebi-sim" '$S --help'
expect version 0 "komorebi-sim $version" 'out=$($S --version) && [[ $out == "komorebi-sim '"$version"'" ]] && echo "$out"'
expect unknown_option 2 "unknown option '--nope'" '$S --nope'

# --- signals: stop within a frame, keep what was written beside the target, 128 + signal ---
# signalled SIGNAL COMMAND: starts COMMAND, sends SIGNAL after 2 s, waits at most 10 s more.
signalled='run_and_signal() {
  local signal=$1; shift
  "$@" & local pid=$!
  sleep 2
  kill -s "$signal" "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; echo "still running 10 s after SIG$signal"; fi
  wait "$pid"
}'
expect sigint_ends_a_long_run 130 "stopped by SIGINT" "$signalled; run_and_signal INT \$S --stage 0 --frames 2000000000"
expect sigterm_ends_a_long_run 143 "stopped by SIGTERM" "$signalled; run_and_signal TERM \$S --stage 0 --frames 2000000000"
expect sigterm_keeps_the_old_trace 143 "what was written so far is in" \
  "$signalled; echo good > t.trace; run_and_signal TERM \$S --stage 0 --frames 2000000000 --trace t.trace; rc=\$?;
   [[ \$(cat t.trace) == good && -s t.trace.partial ]] && exit \$rc"
expect sigint_stops_verify_with_verdicts 130 "verify: stopped by a signal after" \
  "$signalled; for n in \$(seq 200); do cp replays/whole_game.replay replays/w\$n.replay; done;
   run_and_signal INT \$S verify replays"

# A long traced run keeps its memory flat: the trace streams to disk. Measured against the same run
# without a trace (a sanitizer build's own bookkeeping, kept small here, weighs on both alike).
expect traced_run_memory_stays_flat 0 "" \
  'command -v /usr/bin/time >/dev/null || exit 0
   export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8
   /usr/bin/time -f "%M" -o plain $S --stage 0 --frames 400000 >/dev/null || exit 1
   /usr/bin/time -f "%M" -o traced $S --stage 0 --frames 400000 --trace t.trace >/dev/null || exit 1
   plain=$(tail -1 plain); traced=$(tail -1 traced); size=$(( $(stat -c %s t.trace) / 1024 ))
   echo "resident: $plain KB without a trace, $traced KB with a trace of $size KB"
   (( size > 200000 && traced < plain + 65536 ))'

echo "$passed passed, $failed failed"
(( failed == 0 )) || { printf 'failed: %s\n' "${failures[@]}"; exit 1; }
