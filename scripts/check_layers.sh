#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when an include in src/ runs upward. The floors, top to bottom:
#   app, scene and editor, play, view, game, resource, platform
# A file may include headers of its own floor and of any lower one; src/main.cpp
# counts as app. Known exceptions are listed in scripts/layers.allow, one
# "FILE INCLUDED" pair per line ("#" starts a comment); an entry no longer
# needed is reported too, so that the list only shrinks.
# Usage: scripts/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
allow=scripts/layers.allow

declare -A rank=([app]=0 [scene]=1 [editor]=1 [play]=2 [view]=3 [game]=4 [resource]=5 [platform]=6)

declare -A allowed=()
if [[ -f $allow ]]; then
  while read -r file included _; do
    [[ -z ${file:-} || $file == \#* ]] && continue
    allowed["$file $included"]=unused
  done < "$allow"
fi

failed=0
while IFS= read -r file; do
  if [[ $file == src/main.cpp ]]; then floor=app; else floor=${file#src/}; floor=${floor%%/*}; fi
  own=${rank[$floor]:-}
  [[ -n $own ]] || continue
  while IFS= read -r included; do
    target=${rank[${included%%/*}]:-}
    [[ -n $target ]] && (( target < own )) || continue
    if [[ -n ${allowed["$file $included"]+set} ]]; then
      allowed["$file $included"]=used
      continue
    fi
    echo "layers: $file ($floor) includes $included (${included%%/*}), a higher floor"
    failed=1
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

for entry in "${!allowed[@]}"; do
  if [[ ${allowed[$entry]} == unused ]]; then
    echo "layers: $allow lists \"$entry\", which no longer occurs: remove it"
    failed=1
  fi
done

if (( failed )); then exit 1; fi
echo "layers: every include runs downward"
