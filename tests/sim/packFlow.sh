#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stage pack other than the main game, through the simulator: a two-stage
# fixture pack (tests/fixtures/packs/bonus) set into a copy of the data as
# data/bonus, its replays in replays/bonus/, played, verified, checked and
# drawn with --pack, and kept apart from the main game.
# usage: packFlow.sh SIM SOURCE_ROOT [OUTDIR]
set -uo pipefail
sim=$1
src=$2
out=${3:-$(mktemp -d)}
rm -rf "$out"
mkdir -p "$out/root/replays"
root=$out/root
cp -r "$src/data" "$root/data"
# The fixture stands in for the shipped bonus pack.
rm -rf "$root/data/bonus"
cp -r "$src/tests/fixtures/packs/bonus" "$root/data/bonus"
cp -r "$src/tests/fixtures/packs/bonusReplays" "$root/replays/bonus"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
# expect NAME STATUS PATTERN: the last run's status and a line of its output.
expect() {
    if [[ "$status" != "$2" ]]; then
        fail "$1: status $status, not $2 ($(head -c 400 "$out/said"))"
    elif [[ -n "$3" ]] && ! grep -qE -- "$3" "$out/said"; then
        fail "$1: does not say /$3/ ($(head -c 400 "$out/said"))"
    else
        ok "$1"
    fi
}
run() { "$sim" "$@" >"$out/said" 2>&1; status=$?; }

run verify "$root/replays/bonus" --root "$root" --pack bonus
expect "the pack's replays pass" 0 "^verify: 2 passed, 0 failed$"
grep -q "stages without" "$out/said" && fail "every stage of the pack is covered, yet: $(grep 'stages without' "$out/said")"

run verify "$root/replays/bonus" --root "$root"
expect "the main game refuses them" 1 "recorded for pack 'bonus', verifying pack 'text'"

run verify "$src/replays" --root "$root" --pack bonus
expect "the pack refuses the main game's replays" 1 "recorded for pack 'text', verifying pack 'bonus'"

rm "$root/replays/bonus/stage1.replay"
run verify "$root/replays/bonus" --root "$root" --pack bonus
expect "coverage is the pack's" 1 "^stages without a passing replay: 1$"
cp "$src/tests/fixtures/packs/bonusReplays/stage1.replay" "$root/replays/bonus/"

# The digest covers the pack's own files.
printf '0,0\r\n' >> "$root/data/bonus/gimmick_0"
run verify "$root/replays/bonus" --root "$root" --pack bonus
expect "a changed pack file changes its stage" 1 "^STAGE CHANGED +stage0.replay"
cp "$src/tests/fixtures/packs/bonus/gimmick_0" "$root/data/bonus/gimmick_0"

# Its last stage cleared leads into the ending, as the main game's does.
run --root "$root" --pack bonus --stage 1 --input "$root/replays/bonus/stage1.replay" --frames 1600 \
    --state "$out/stage1.jsonl"
expect "the last stage plays" 0 ""
if grep -q '"event":"cleared"' "$out/stage1.jsonl" && grep -q '"ending"' "$out/stage1.jsonl"; then
    ok "after the last stage, the ending"
else
    fail "stage 1 of the pack did not clear into the ending"
fi
# Stage 0 is not the last: its clear leads to stage 1, not the ending.
run --root "$root" --pack bonus --stage 0 --input "$root/replays/bonus/stage0.replay" --frames 1500 \
    --state "$out/stage0.jsonl"
if grep -q '"event":"cleared"' "$out/stage0.jsonl" && ! grep -q '"ending"' "$out/stage0.jsonl"; then
    ok "a stage before the last leads on"
else
    fail "stage 0 of the pack did not clear into stage 1"
fi

run --root "$root" --pack bonus --stage 2 --frames 10
expect "a stage past the pack's end" 2 "pack 'bonus' has stages 0 to 1"
run --root "$root" --pack nosuch --stage 0 --frames 10
expect "a pack that is not there" 2 "--pack nosuch: data/nosuch/pack"
run --root "$root" --pack ../text --stage 0 --frames 10
expect "a name that is not a folder name" 2 "--pack \.\./text:"
run check --root "$root" --pack bonus
expect "the data check with the pack" 0 "^data check: no problem$"
run image --root "$root" --pack bonus --stage 1 "$out/stage1.png"
expect "the pack's stage as a picture" 0 ""
[[ -s "$out/stage1.png" ]] || fail "no picture of the pack's stage 1"

# A pack promising more stages than it holds is refused before anything runs.
printf 'name,b\r\nstages,3\r\nsecondForest,1\r\n' > "$root/data/bonus/pack"
run verify "$root/replays/bonus" --root "$root" --pack bonus
expect "a pack short of stages" 2 "data/bonus/pack: .*data/bonus/map_2"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "all pack checks passed"
