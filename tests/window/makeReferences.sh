#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs komorebi-sim through the same clicks as the real-window tests and keeps
# its screenshots of each moment they compare, with the frame numbers in
# meta.sh.
# usage: makeReferences.sh SIM DATA_ROOT OUT_DIR   (DATA_ROOT holds data/)
set -euo pipefail

sim=$1
root=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

opening="$root/data/text/opening"
[[ -f "$opening" ]] || { echo "FAIL: $opening is missing"; exit 1; }
# One page per CR LF line; a last line without one counts too.
pages=$(grep -c $'\r$' "$opening" || true)
[[ -n "$(tail -c1 "$opening" | tr -d '\n')" ]] && pages=$((pages + 1))
((pages > 0)) || { echo "FAIL: $opening has no page"; exit 1; }

# Frames. The logo hands over to the title in frame 515.
titlePlain=530
titleStart=550
openingFirst=650                    # the start acts in frame 560 + 61
script="$out/input.txt"
shots=()
{
    echo "540 mouse 325 315"
    echo "560 press left"
    echo "563 release left"
    for ((k = 0; k < pages; k++)); do
        f=$((openingFirst + 40 * k))
        echo "$f press left"          # completes the page
        echo "$((f + 3)) release left"
        shots+=("$((f + 10)):$out/page-$k.png")
        echo "$((f + 20)) press left" # turns it (after the last: an empty box)
        echo "$((f + 23)) release left"
    done
    f=$((openingFirst + 40 * pages))
    shots+=("$((f - 10)):$out/empty-box.png")
    echo "$f press left"
    echo "$((f + 3)) release left"
} >"$script"
gameplay=$((f + 4))                 # the first gameplay frame
playShots=150
for ((k = 0; k < playShots; k++)); do
    shots+=("$((gameplay + k)):$out/play-$k.png")
done
g=$gameplay
cat >>"$script" <<EOF
$((g + 50)) mouse 560 200
$((g + 52)) press left
$((g + 54)) release left
$((g + 60)) mouse 608 200
$((g + 62)) press right
$((g + 64)) release right
$((g + 255)) mouse 600 40
$((g + 260)) keydown space
$((g + 270)) keyup space
$((g + 275)) mouse 320 250
$((g + 277)) press left
$((g + 279)) release left
$((g + 290)) keydown space
$((g + 300)) keyup space
$((g + 305)) mouse 320 390
$((g + 312)) press left
$((g + 314)) release left
EOF
# The view scrolls from the start of stage 0, and the background with it: the
# counter is compared with the frame of the same view, after both blocks.
blocksFrom=66
blocksTo=250
for ((k = blocksFrom; k <= blocksTo; k++)); do
    shots+=("$((g + k)):$out/blocks-$k.png")
done
shots+=("$titlePlain:$out/title-plain.png" "$titleStart:$out/title-start.png"
    "$((g + 250)):$out/blocks.png" "$((g + 265)):$out/pause-plain.png"
    "$((g + 297)):$out/pause-resume.png" "$((g + 310)):$out/pause-quit.png")

args=()
for shot in "${shots[@]}"; do args+=(--shot "$shot"); done
status=0
# A fresh folder of player's files, as the game in the window has: the title then names the stage select.
mkdir -p "$out/user"
"$sim" --root "$root" --user-dir "$out/user" --frames $((g + 400)) --input "$script" --state "$out/state.jsonl" "${args[@]}" \
    >"$out/sim.log" 2>&1 || status=$?
if ((status != 0)); then
    echo "FAIL: komorebi-sim exited with $status"
    cat "$out/sim.log"
    exit 1
fi

# The run must have gone where the clicks meant it to.
sub() { sed -n "s/^{\"frame\":$1,\"sub\":\([0-9]*\).*/\1/p" "$out/state.jsonl"; }
expect() {
    local frame=$1 code=$2 what=$3 got
    got=$(sub "$frame")
    if [[ "$got" != "$code" ]]; then
        echo "FAIL: in frame $frame the simulator shows sub-display '${got:-none}', not $code ($what)"
        exit 1
    fi
}
expect $((gameplay - 2)) 1 "the opening before the last click"
expect "$gameplay" 2 "the gameplay after $pages pages"
expect $((g + 250)) 2 "the gameplay with two blocks"
expect $((g + 265)) 3 "the pause screen"
expect $((g + 285)) 2 "the gameplay after resuming"
expect $((g + 297)) 3 "the pause screen again"
if grep -q '"failing":true' <(sed -n "1,/\"frame\":$((g + 314)),/p" "$out/state.jsonl"); then
    echo "FAIL: the heroine fails in stage 0 before the scripted pause; the flow needs other clicks"
    exit 1
fi
if grep -q "\"frame\":$((g + 320))," "$out/state.jsonl"; then
    echo "FAIL: the quit button of the pause screen did not end the simulated game"
    exit 1
fi
placed=$(sed -n "s/^{\"frame\":$((g + 250)),.*\"placed\":\([0-9]*\).*/\1/p" "$out/state.jsonl")
[[ "$placed" == 2 ]] || { echo "FAIL: the simulator placed ${placed:-no} blocks, not 2"; exit 1; }

cat >"$out/meta.sh" <<EOF
pages=$pages
gameplayFrame=$gameplay
playShots=$playShots
blocksFrom=$blocksFrom
blocksTo=$blocksTo
EOF
echo "references for $pages opening pages, gameplay from frame $gameplay, in $out"
