#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when an include in src/ runs upward, leaves src/, or reaches SDL
# outside the platform. The floors, top to bottom:
#   app
#   scene, editor
#   play
#   framework (the scene base)
#   view
#   game, and the solver beside it (it searches the rules; the rules never
#         know of it, and only app, editor and play call it: play for
#         the practice hint)
#   resource
#   platform
# A file may include headers of its own floor and of the floors below it;
# src/main.cpp counts as app. Every quoted include is ranked: one that names
# no floor must be a file beside the including one.
# Usage: scripts/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# What each floor may include besides itself.
declare -A below=(
  [app]="scene editor play framework view solver game resource platform"
  [scene]="play framework view game resource platform"
  [editor]="play framework view solver game resource platform"
  [play]="framework view solver game resource platform"
  [framework]="resource platform"
  [view]="game resource platform"
  [solver]="game resource platform"
  [game]="resource platform"
  [resource]="platform"
  [platform]=""
)

failed=0
fail() {
  echo "layers: $*"
  failed=1
}

while IFS= read -r file; do
  if [[ $file == src/main.cpp ]]; then floor=app; else floor=${file#src/}; floor=${floor%%/*}; fi
  if [[ -z ${below[$floor]+set} ]]; then
    fail "$file is in src/$floor, which is no floor"
    continue
  fi
  while IFS= read -r included; do
    target=${included%%/*}
    if [[ $included != */* || -z ${below[$target]+set} ]]; then
      [[ -f $(dirname "$file")/$included ]] ||
        fail "$file ($floor) includes \"$included\", which is not in src/"
      continue
    fi
    [[ $target == "$floor" || " ${below[$floor]} " == *" $target "* ]] ||
      fail "$file ($floor) includes $included ($target), which $floor may not reach"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if [[ $floor != platform ]] && grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' "$file"; then
    fail "$file ($floor) includes SDL, which only the platform touches"
  fi
done < <(find src \( -name '*.h' -o -name '*.cpp' \) | sort)

if (( failed )); then exit 1; fi
echo "layers: every include runs downward"
