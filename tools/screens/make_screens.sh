#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Screenshots of every screen through the simulator, and the README's contact sheet.
# Usage: tools/screens/make_screens.sh [path/to/komorebi-sim] [ja|en]
# The Japanese edition goes to docs/screens, the English one to docs/screens/en.
set -euo pipefail
cd "$(dirname "$0")/../.."
sim=${1:-build/test/komorebi-sim}
edition=${2:-ja}
out=docs/screens
[[ "$edition" == ja ]] || out=docs/screens/$edition
play() { "$sim" --lang "$edition" "$@"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Logo, title (start highlighted), opening (a page fully typed).
cat > "$tmp/front.txt" <<'SCRIPT'
500 mouse 325 315
530 press left
535 release left
700 press left
705 release left
SCRIPT
play --input "$tmp/front.txt" --frames 720 --shot "300:$tmp/1-logo.png" --shot "520:$tmp/2-title.png" \
  --shot "710:$tmp/3-opening.png" >/dev/null

# Stage 0 and stage 5 in play, from their solutions; the pause screen.
play --stage 0 --input replays/stage0.replay --frames 1500 --shot "1400:$tmp/4-stage0.png" >/dev/null
play --stage 5 --input replays/stage5.replay --frames 2200 --shot "2100:$tmp/5-stage5.png" >/dev/null
printf '300 mouse 330 330\n300 keydown space\n320 keyup space\n' > "$tmp/pause.txt"
play --stage 5 --input "$tmp/pause.txt" --frames 330 --shot "325:$tmp/6-pause.png" >/dev/null

# Game over: stage 0 left alone fails until no life is left.
: > "$tmp/none.txt"
play --stage 0 --input "$tmp/none.txt" --frames 20000 --state "$tmp/over.jsonl" >/dev/null || true
over=$(grep -m1 '"sub":5' "$tmp/over.jsonl" | sed 's/{"frame":\([0-9]*\).*/\1/')
printf '%d mouse 320 250\n' "$over" > "$tmp/over.txt"
play --stage 0 --input "$tmp/over.txt" --frames $(( over + 30 )) --shot "$(( over + 20 )):$tmp/7-gameover.png" >/dev/null

# The ending: its walk scene and the credits.
tests/sim/endingFlow.sh "$sim" . "$tmp/ending" "$edition" >/dev/null
cp "$tmp/ending/2-walk.png" "$tmp/8-ending.png"
cp "$tmp/ending/5-credits-end.png" "$tmp/9-credits.png"

for shot in "$tmp"/[1-9]-*.png; do cp "$shot" "$out/"; done
montage "$tmp"/[1-9]-*.png -tile 3x3 -geometry 320x240+4+4 -background '#2b2b22' "$out/contact.png"
echo "wrote $out"
