#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The drill (one click added where she fails) clears the stages that teach by
# reaction and must get stuck on every stage that needs planning.
# Usage: drillStages.sh SIM SOURCE_DIR
set -euo pipefail
sim=$1 root=$2
status=0
for stage in 0 1 2 3 4 5 6 7 8; do
  case $stage in
    0|1|2) want=0 ;;  # reactions only
    *) want=1 ;;        # planning: the drill must be stuck
  esac
  set +e
  verdict=$("$sim" drill --root "$root" --stage "$stage" --time 600 | tail -n 1)
  got=$?
  set -e
  echo "stage $stage: $verdict"
  if [[ $got -ne $want ]]; then
    echo "stage $stage: the drill exited $got, expected $want"; status=1
  fi
done
exit $status
