#!/bin/sh
# SPDX-License-Identifier: MIT
# Redraws docs/stages/stageN.png (the screen's 15 rows, at most 960 pixels wide)
# and docs/stages/overview.png (all nine, labelled) from the stage files.
# The pictures carry no date, so redrawing an unchanged stage changes no file.
# Usage: tools/replays/stage_pictures.sh [SIM]   (run from the repository root)
set -e
sim=${1:-build/test/komorebi-sim}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p docs/stages
labelled=""
for n in 0 1 2 3 4 5 6 7 8; do
    "$sim" image --stage "$n" "$tmp/full$n.png"
    convert "$tmp/full$n.png" -crop x480+0+0 +repage -resize '960x>' -strip "$tmp/small$n.png"
    convert "$tmp/small$n.png" -colors 256 -define png:exclude-chunks=date,time "PNG8:docs/stages/stage$n.png"
    convert "$tmp/small$n.png" -gravity northwest -background '#202020' -splice 0x20 \
        -fill white -pointsize 15 -annotate +6+2 "stage $n" "$tmp/label$n.png"
    labelled="$labelled $tmp/label$n.png"
done
# shellcheck disable=SC2086
convert -background '#202020' $labelled -append -colors 256 -define png:exclude-chunks=date,time PNG8:docs/stages/overview.png
