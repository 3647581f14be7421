#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# komorebi-sim edit, as a designer's script drives it: every shipped stage
# opened and saved unchanged is written anew and byte-identical; a painted
# cell saved changes that cell only; painted, undone and saved is the
# shipped file again; a missing stage quit without saving writes nothing.
# usage: editorSaves.sh SIM SOURCE_ROOT OUT_DIR
set -uo pipefail
sim=$1
source=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Ctrl+S at frames 3 to 6, Esc at 10.
cat >"$out/save.input" <<'SCRIPT'
3 keydown left ctrl
4 keydown s
5 keyup s
6 keyup left ctrl
10 keydown escape
SCRIPT

for n in 0 1 2 3 4 5 6 7 8; do
    root="$out/stage$n"
    mkdir -p "$root"
    cp -r "$source/data" "$root/data"
    before=$(stat -c %i "$root/data/text/map_$n")
    if ! "$sim" edit --stage "$n" --root "$root" --input "$out/save.input" --frames 30 >"$out/stage$n.log" 2>&1; then
        fail "stage $n: komorebi-sim edit failed: $(cat "$out/stage$n.log")"
        continue
    fi
    after=$(stat -c %i "$root/data/text/map_$n")
    [[ "$before" != "$after" ]] || fail "stage $n: map_$n was not written"
    cmp -s "$root/data/text/map_$n" "$source/data/text/map_$n" || fail "stage $n: map_$n saved differently"
    cmp -s "$root/data/text/gimmick_$n" "$source/data/text/gimmick_$n" || fail "stage $n: gimmick_$n saved differently"
done
echo "every shipped stage saved unchanged: byte-identical"

# Paint column 4, row 6 of stage 2 (sky) with ground, save.
cat >"$out/paint.input" <<'SCRIPT'
1 mouse 144 208
2 press left
3 release left
5 keydown left ctrl
6 keydown s
7 keyup s
8 keyup left ctrl
SCRIPT
root="$out/paint"
mkdir -p "$root"
cp -r "$source/data" "$root/data"
"$sim" edit --stage 2 --root "$root" --input "$out/paint.input" --frames 12 >/dev/null 2>&1 || fail "paint run failed"
expected=$(awk 'BEGIN { FS = OFS = "," } NR == 7 { $5 = "1" } { print }' "$source/data/text/map_2")
[[ "$(cat "$root/data/text/map_2")" == "$expected" ]] || fail "the painted stage 2 is not the shipped one with (4,6) ground"
cmp -s "$root/data/text/map_2" "$source/data/text/map_2" && fail "painting changed nothing in the file"

# The same with Ctrl+Z before saving: the shipped file again.
sed 's/^5 keydown left ctrl$/4 keydown left ctrl\n4 keydown z\n5 keyup z/' "$out/paint.input" >"$out/undo.input"
root="$out/undo"
mkdir -p "$root"
cp -r "$source/data" "$root/data"
"$sim" edit --stage 2 --root "$root" --input "$out/undo.input" --frames 12 >/dev/null 2>&1 || fail "undo run failed"
cmp -s "$root/data/text/map_2" "$source/data/text/map_2" || fail "painted, undone and saved is not the shipped file"

# A missing stage: painted, then Esc twice, writes nothing.
cat >"$out/missing.input" <<'SCRIPT'
1 mouse 144 208
2 press left
3 release left
5 keydown escape
6 keyup escape
8 keydown escape
SCRIPT
root="$out/missing"
mkdir -p "$root"
cp -r "$source/data" "$root/data"
rm "$root/data/text/map_5"
listing() { (cd "$root/data/text" && ls -i && sha256sum ./*); }
beforeRun=$(listing)
"$sim" edit --stage 5 --root "$root" --input "$out/missing.input" --frames 40 \
    --shot 4:"$out/missing.png" >/dev/null 2>&1 || fail "missing-stage run failed"
[[ -e "$root/data/text/map_5" ]] && fail "a missing stage was written without a save"
[[ "$(listing)" == "$beforeRun" ]] || fail "files were written: $(diff <(echo "$beforeRun") <(listing))"
[[ -s "$out/missing.png" ]] || fail "no screenshot of the missing stage"

# Closing the window with unsaved changes: the first close only warns, the second quits, nothing is written.
# Unchanged, one close quits.
lastFrame() { awk '$2 == "exit" { print $1 }' "$1"; }
root="$out/close"
mkdir -p "$root"
cp -r "$source/data" "$root/data"
printf '1 mouse 144 208\n2 press left\n3 release left\n10 close\n' >"$out/close1.input"
printf '1 mouse 144 208\n2 press left\n3 release left\n10 close\n15 close\n' >"$out/close2.input"
printf '10 close\n' >"$out/close0.input"
for run in close1 close2 close0; do
    "$sim" edit --stage 2 --root "$root" --input "$out/$run.input" --frames 30 --trace "$out/$run.trace" \
        >/dev/null 2>&1 || fail "$run run failed"
done
(( $(lastFrame "$out/close1.trace") > 30 )) || fail "one close with unsaved changes quit at frame $(lastFrame "$out/close1.trace")"
[[ "$(lastFrame "$out/close2.trace")" == 15 ]] || fail "the second close quit at frame $(lastFrame "$out/close2.trace"), not 15"
[[ "$(lastFrame "$out/close0.trace")" == 10 ]] || fail "a close with nothing unsaved quit at frame $(lastFrame "$out/close0.trace"), not 10"
cmp -s "$root/data/text/map_2" "$source/data/text/map_2" || fail "closing wrote the stage"

# Stage 7's switch at column 49 chosen with K, the stage narrowed thirty times past it, then
# one step undone: the editor draws on without reading past a row (the sanitizer build reads
# a freed one otherwise) and quits cleanly.
{
    printf '1 keydown end\n2 keyup end\n3 mouse 304 400\n4 keydown k\n5 keyup k\n'
    for ((i = 0; i < 30; i++)); do printf '%d keydown -\n%d keyup -\n' $((6 + 2 * i)) $((7 + 2 * i)); done
    printf '66 keydown left ctrl\n67 keydown z\n68 keyup z\n69 keyup left ctrl\n'
} >"$out/shrink.input"
root="$out/shrink"
mkdir -p "$root"
cp -r "$source/data" "$root/data"
"$sim" edit --stage 7 --root "$root" --input "$out/shrink.input" --frames 80 >"$out/shrink.log" 2>&1 ||
    fail "narrowing past the chosen switch, then undo: $(head -n 5 "$out/shrink.log")"

# Usage errors.
"$sim" edit --root "$out/paint" >/dev/null 2>&1
[[ $? == 2 ]] || fail "edit without --stage is not a usage error"
"$sim" edit --stage 9 --root "$out/paint" >/dev/null 2>&1
[[ $? == 2 ]] || fail "edit --stage 9 is not a usage error"

((failures == 0)) || exit 1
echo "passed"
