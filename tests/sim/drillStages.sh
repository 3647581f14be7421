#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The drill (one click added where she fails) clears the stages that teach by
# reaction and must get stuck on every stage that needs planning: from stage 3
# of the main game, and on the second half of the bonus pack.
# Usage: drillStages.sh SIM SOURCE_DIR
set -euo pipefail
sim=$1 root=$2
status=0
drill() {  # PACK STAGE WANTED_EXIT
  local verdict got
  set +e
  verdict=$("$sim" drill --root "$root" --pack "$1" --stage "$2" --time 600 | tail -n 1)
  got=$?
  set -e
  echo "$1 stage $2: $verdict"
  if [[ $got -ne $3 ]]; then
    echo "$1 stage $2: the drill exited $got, expected $3"; status=1
  fi
}
for stage in 0 1 2 3 4 5 6 7 8; do
  case $stage in
    0|1|2) drill main "$stage" 0 ;;  # reactions only
    *) drill main "$stage" 1 ;;      # planning: the drill must be stuck
  esac
done
for stage in 10 11 12 13 14 15 16 17 18 19; do
  drill bonus "$stage" 1
done
exit $status
