#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every stage's replay played twice, drawn and not drawn at all: the rules
# must not depend on drawing, so the state files must be the same.
# Usage: rulesAlone.sh SIM SOURCE_DIR WORK_DIR
set -euo pipefail
sim=$1 root=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
status=0
for replay in "$root"/replays/stage*.replay; do
  stage=$(sed -n 's/^# stage: *\([0-9]*\).*/\1/p' "$replay")
  name=$(basename "$replay" .replay)
  "$sim" --root "$root" --stage "$stage" --input "$replay" --frames 9000 --state "$work/$name.drawn" --trace "$work/$name.drawn.trace" >/dev/null
  "$sim" --root "$root" --stage "$stage" --input "$replay" --frames 9000 --state "$work/$name.alone" --trace "$work/$name.alone.trace" --no-draw >/dev/null
  # The check must see both a played stage and an undrawn one.
  if ! grep -q '"event":"cleared"' "$work/$name.drawn"; then echo "$name: the replay cleared nothing"; status=1; fi
  if grep -q ' drawRegion [^ ]*/object_icon.png ' "$work/$name.alone.trace"; then echo "$name: drawn although drawing was off"; status=1; fi
  if cmp -s "$work/$name.drawn" "$work/$name.alone"; then
    echo "$name: same state, $(wc -l <"$work/$name.drawn") frames"
  else
    echo "$name: the state differs without drawing"; diff "$work/$name.drawn" "$work/$name.alone" | head -5; status=1
  fi
done
exit $status
