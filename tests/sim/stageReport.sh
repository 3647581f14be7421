#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The stage report on the shipped replays, with the limits the stages keep:
# the first click due 5 s into play at the earliest, at most two clicks due in
# any 3 s of the first 10 s, about 30 s (31) of walking between two signs, each
# rock in view 3 s before the last click that saves her from it, and in the
# bonus pack at most 8 s of walking after the last needed click. Every stage
# of both packs keeps them.
# Usage: stageReport.sh REPORT SOURCE_DIR
set -euo pipefail
report=$1 root=$2
status=0
limits=(--min-first-deadline 5 --max-due-in-3s 2 --max-sign-walk 31 --min-rock-warning 3)
check() {  # WANTED_EXIT ARGS...
  local wanted=$1 got out
  shift
  set +e
  out=$("$report" --root "$root" "$@")
  got=$?
  set -e
  if [[ $got -ne $wanted ]]; then
    echo "$out"
    echo "komorebi-stage-report $*: exited $got, expected $wanted"
    status=1
  fi
  echo "$out" | grep -E '^stage|deadline|densest|walk|rock' || true
}
check 0 "${limits[@]}"
check 0 --pack bonus "${limits[@]}" --max-end-walk 8
# A limit a stage does not keep is found and named.
out=$("$report" --root "$root" --stages 0 --min-first-deadline 60 || true)
if ! grep -q 'first deadline: .*OVER THE LIMIT' <<<"$out" || ! grep -q '^stages over a limit: 0$' <<<"$out"; then
  echo "a first deadline under 60 s was not reported:"; echo "$out"; status=1
fi
exit $status
