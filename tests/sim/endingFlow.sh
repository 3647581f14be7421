#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays stage 8 from its solution through the clear into the ending, clicks
# through the story, the walk and the credits, and back to the title, with a
# screenshot of each phase. An optional fourth argument names the edition.
set -euo pipefail
sim=$1
root=$2
out=${3:-$(mktemp -d)}
edition=${4:-ja}
mkdir -p "$out"
replay="$root/replays/stage8.replay"

# First run: where does the ending begin?
"$sim" --root "$root" --lang "$edition" --stage 8 --input "$replay" --frames 20000 --state "$out/first.jsonl" >/dev/null
start=$(grep -m1 '"ending"' "$out/first.jsonl" | sed 's/{"frame":\([0-9]*\).*/\1/')
[[ -n "$start" ]] || { echo "stage 8 was not cleared into the ending"; exit 1; }
grep -q '"event":"cleared"' "$out/first.jsonl" || { echo "no cleared event"; exit 1; }

click() { echo "$(( $1 - 6 )) press left"; echo "$1 release left"; }
{
  grep -v '^#' "$replay"
  echo "$(( start + 5 )) mouse 600 30"
  f=$(( start + 40 ))
  for _ in 1 2 3; do click $f; f=$(( f + 40 )); done   # the story lines up to the one marked 1
  story=$(( f - 10 ))
  click $f                                             # the walk to the house
  walk=$(( f + 300 ))
  f=$(( f + 1000 ))                                    # 700 frames of walking, 200 at the door
  back=$(( f - 10 ))
  click $f                                             # the credits
  credits=$(( f + 200 ))
  final=$(( f + 700 ))
  f=$(( f + 760 ))
  click $f                                             # back to the title
  echo "# shots $story $walk $back $credits $final $(( f + 5 ))"
} > "$out/script.txt"
read -r story walk back credits final title < <(grep '^# shots' "$out/script.txt" | cut -d' ' -f3-)

"$sim" --root "$root" --lang "$edition" --stage 8 --input "$out/script.txt" --frames $(( title + 5 )) --state "$out/state.jsonl" \
  --trace "$out/trace.txt" --shot "$story:$out/1-story.png" --shot "$walk:$out/2-walk.png" \
  --shot "$back:$out/3-back.png" --shot "$credits:$out/4-credits.png" --shot "$final:$out/5-credits-end.png" \
  --shot "$title:$out/6-title.png"

phase_at() { grep -m1 "^{\"frame\":$1," "$out/state.jsonl" | sed 's/.*"phase":\([0-9]*\).*/\1/'; }
fail=0
expect() { if [[ "$2" != "$3" ]]; then echo "FAIL: $1: expected $3, got $2"; fail=1; else echo "ok: $1"; fi; }
expect "story phase" "$(phase_at "$story")" 0
expect "walk phase" "$(phase_at "$walk")" 1
expect "story again after the walk" "$(phase_at "$back")" 0
expect "credits phase" "$(phase_at "$credits")" 2
last=$(grep '"ending"' "$out/state.jsonl" | tail -1)
expect "credits stop at -95" "$(echo "$last" | sed 's/.*"creditsY":\(-*[0-9]*\).*/\1/')" -95
expect "title after the ending" "$(grep -c "^$title drawRegion data/graph/title/title_background.png" "$out/trace.txt")" 1
for shot in 1-story 2-walk 3-back 4-credits 5-credits-end 6-title; do
  [[ -s "$out/$shot.png" ]] || { echo "FAIL: no screenshot $shot"; fail=1; }
done
exit $fail
