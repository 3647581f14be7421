#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Before and after pictures of the threats (stones, traps, switches, rocks,
# waiting meteors, fake ground) in both forests: the showcase pack
# tests/fixtures/packs/threats (stage 0 in the first forest, stage 1 in the
# second) and stages 3 and 5 of the main game, drawn once with the pictures
# of BEFORE (a commit) and once with today's. Where BEFORE has no evening
# picture of a threat, its day picture stands in, drawn over itself.
# Usage: tools/screens/threats_compare.sh BEFORE [path/to/komorebi-sim] [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
before=$1
sim=$(realpath "${2:-build/test/komorebi-sim}")
out=${3:-docs/screens/threats-before-after.png}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for side in before after; do
    mkdir -p "$tmp/$side"
    cp -r data "$tmp/$side/"
    cp -r tests/fixtures/packs/threats "$tmp/$side/data/threats"
done
rm -rf "$tmp/before/data/graph"
git archive "$before" data/graph | tar -x -C "$tmp/before"
for evening in data/graph/gamaMain/object/*_evening.png; do
    day=$tmp/before/${evening%_evening.png}.png
    [[ -f "$tmp/before/$evening" ]] || cp "$day" "$tmp/before/$evening"
done
for side in before after; do
    r=$tmp/$side
    "$sim" --root "$r" --pack threats --stage 0 --frames 40 --shot "30:$tmp/$side-a.png" >/dev/null
    "$sim" --root "$r" --pack threats --stage 1 --frames 40 --shot "30:$tmp/$side-b.png" >/dev/null
    "$sim" --root "$r" --stage 3 --frames 310 --shot "300:$tmp/$side-c.png" >/dev/null
    "$sim" --root "$r" --stage 5 --frames 310 --shot "300:$tmp/$side-d.png" >/dev/null
done

# Columns: before | after; rows: showcase first forest, showcase second forest, stage 3, stage 5.
/usr/bin/python3 - "$tmp" "$out" <<'PY'
import sys
from PIL import Image, ImageDraw
tmp, out = sys.argv[1], sys.argv[2]
rows = "abcd"
w, h, gap = 640, 480, 8
sheet = Image.new("RGB", (2 * w + gap, len(rows) * (h + gap) - gap), (20, 20, 20))
for i, row in enumerate(rows):
    for j, side in enumerate(("before", "after")):
        sheet.paste(Image.open(f"{tmp}/{side}-{row}.png").convert("RGB"), (j * (w + gap), i * (h + gap)))
draw = ImageDraw.Draw(sheet)
for j, side in enumerate(("before", "after")):
    draw.rectangle((j * (w + gap) + 560, 4, j * (w + gap) + 636, 22), fill=(20, 20, 20))
    draw.text((j * (w + gap) + 566, 8), side, fill=(255, 255, 255))
sheet.save(out, optimize=True)
PY
echo "wrote $out"
