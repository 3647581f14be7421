#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The player's own replays through the simulator: both stages of a two-stage
# fixture pack (tests/fixtures/packs/bonus, set into a copy of the data as
# data/bonus) cleared in practice from the stage select, each kept in the
# player's folder, and the folder verified as any replays are.
# usage: ownReplays.sh SIM SOURCE_ROOT [OUTDIR]
set -uo pipefail
sim=$1
src=$2
out=${3:-$(mktemp -d)}
rm -rf "$out"
mkdir -p "$out/user"
root=$out/root
mkdir -p "$root"
cp -r "$src/data" "$root/data"
rm -rf "$root/data/bonus"
cp -r "$src/tests/fixtures/packs/bonus" "$root/data/bonus"
user=$out/user
printf 'komorebi-progress 1\nmain.reached 1\nmain.ended 1\nbonus.reached 1\n' >"$user/progress.txt"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# The title (a key skips the logo), S for the stage select (on the pack played: bonus), a card clicked.
choose() {
    printf '2 keydown x\n4 keyup x\n100 keydown s\n104 keyup s\n132 mouse %s\n135 press left\n140 release left\n' "$1"
}
# Runs the game with the player's folder; the state lines in $out/state.
play() {
    "$sim" --root "$root" --pack bonus --user-dir "$user" --input "$out/input" --frames "$1" \
        --state "$out/state" >"$out/said" 2>&1
    status=$?
    [[ $status == 0 ]] || fail "the run ended with status $status: $(head -c 400 "$out/said")"
}

# Stage 0 clears with no click.
choose "114 120" >"$out/input"
play 2500
first=$(grep -m1 '"sub":2,' "$out/state" | sed 's/{"frame":\([0-9]*\),.*/\1/')
[[ -n "$first" ]] || fail "practice never began"
[[ -f "$user/replays/bonus/stage0.replay" ]] && ok "the clear of stage 0 is kept" || fail "no replay of stage 0 kept"

# Stage 1 wants the fixture's two ramps, in the same frames of play (its first frame is the one the
# card is clicked in: the pointer goes onto the stage a frame later).
{
    choose "320 120"
    grep -v '^#' "$src/tests/fixtures/packs/bonusReplays/stage1.replay" |
        awk -v shift=$((first - 1)) '{ $1 = ($1 == 1 ? 2 : $1) + shift; print }'
} >"$out/input"
play 4000
[[ -f "$user/replays/bonus/stage1.replay" ]] && ok "the clear of stage 1 is kept" || fail "no replay of stage 1 kept"
head -2 "$user/replays/bonus/stage1.replay" | grep -qx '# pack: bonus' || fail "the replay does not name its pack"

"$sim" verify "$user/replays/bonus" --root "$root" --pack bonus >"$out/said" 2>&1
status=$?
if [[ $status == 0 ]] && grep -qx 'verify: 2 passed, 0 failed' "$out/said"; then
    ok "komorebi-sim verify passes the player's own replays"
else
    fail "verify: status $status: $(cat "$out/said")"
fi

# A kept replay is the player's whole clear: it plays the stage as the practice did.
"$sim" --root "$root" --pack bonus --stage 1 --input "$user/replays/bonus/stage1.replay" --frames 3000 \
    --state "$out/replayed" >/dev/null 2>&1
grep -q '"event":"cleared"' "$out/replayed" && ok "the kept replay clears stage 1" || fail "the kept replay does not clear"

# The verdict follows the stage files.
printf '0,0\r\n' >>"$root/data/bonus/gimmick_1"
"$sim" verify "$user/replays/bonus" --root "$root" --pack bonus >"$out/said" 2>&1
grep -qE '^STAGE CHANGED +stage1.replay' "$out/said" && ok "a changed stage is told apart" ||
    fail "a changed stage: $(cat "$out/said")"

[[ $failures == 0 ]] || exit 1
rm -rf "$out"
