#!/bin/sh
# SPDX-License-Identifier: MIT
# Redraws docs/bonus/stageN.png (the screen's 15 rows, at most 960 pixels wide) for the
# twenty stages of the bonus pack.
# Usage: tools/replays/bonus_pictures.sh [SIM]   (run from the repository root)
set -e
sim=${1:-build/test/komorebi-sim}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p docs/bonus
n=0
while [ "$n" -lt 20 ]; do
    "$sim" image --pack bonus --stage "$n" "$tmp/full$n.png"
    convert "$tmp/full$n.png" -crop x480+0+0 +repage -resize '960x>' -strip "$tmp/small$n.png"
    convert "$tmp/small$n.png" -colors 256 -define png:exclude-chunks=date,time "PNG8:docs/bonus/stage$n.png"
    n=$((n + 1))
done
