#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The solver must clear every shipped stage, and each plan it writes must
# pass verify. Stage 8, the longest, steps about 340 million frames (12 minutes of
# one processor on a busy machine; far less on both of an idle one).
# Usage: solveStages.sh SIM SOURCE_DIR WORK_DIR
set -euo pipefail
sim=$1 root=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
status=0
for stage in 0 1 2 3 4 5 6 7 8; do
  started=$SECONDS
  if "$sim" solve --root "$root" --stage "$stage" --max-blocks 40 --time 900 --out "$work/stage$stage.replay" \
      >"$work/stage$stage.out" 2>"$work/stage$stage.progress"; then
    echo "stage $stage: $(cat "$work/stage$stage.out") ($((SECONDS - started)) s; $(tail -n 1 "$work/stage$stage.progress"))"
  else
    echo "stage $stage: not solved: $(cat "$work/stage$stage.out")"; status=1
  fi
done
"$sim" verify "$work" --root "$root" || status=1
exit $status
