#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file names its licence on its first line (after a "#!" line):
# "// SPDX-License-Identifier: MIT" in C++, "# SPDX-License-Identifier: MIT"
# in shell, CMake and Python. Source files are C++ (.cpp .h .hpp .cc), CMake
# (CMakeLists.txt, .cmake), shell (.sh) and Python (.py), and any other file
# that starts with a shell or Python "#!" line (.ci/run).
#
#   scripts/spdx.sh --check [FILE...]   list the source files without it; exit 1 if any
#   scripts/spdx.sh --apply [FILE...]   add the MIT line to those without it
#   scripts/spdx.sh --list              list the source files
#
# Without FILEs: every source file git knows or would add (the files of the
# source tree when it is not a git checkout). --apply leaves a file that
# names a licence elsewhere near its top alone and says so; running it again
# changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
  --check | --apply | --list) shift ;;
  *)
    echo "usage: scripts/spdx.sh --check|--apply|--list [FILE...]" >&2
    exit 2
    ;;
esac
licence=MIT
tag=SPDX-License-Identifier

# The comment that starts a line in FILE, or nothing when it is no source file.
commentOf() {
  local file=$1 first
  case "$file" in
    *.cpp | *.h | *.hpp | *.cc) echo "//"; return ;;
    *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.py) echo "#"; return ;;
  esac
  [[ -f "$file" ]] || return 0
  IFS= read -r first <"$file" || true
  if [[ "$first" =~ ^#!.*(sh|bash|python3?)([[:space:]].*)?$ ]]; then echo "#"; fi
}

candidates() {
  if (($# > 0)); then
    printf '%s\n' "$@"
  elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -type f ! -path './build*' ! -path './.git/*' | sed 's|^\./||'
  fi
}

# The line the identifier belongs on: 2 after a "#!" line, else 1.
headerLine() {
  local first
  IFS= read -r first <"$1" || true
  if [[ "$first" == '#!'* ]]; then echo 2; else echo 1; fi
}

hasHeader() {
  local line
  line=$(headerLine "$1")
  sed -n "${line}p" "$1" | grep -Eq "^(//|#) $tag: [^ ]+"
}

missing=0
changed=0
while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  comment=$(commentOf "$file")
  [[ -n "$comment" ]] || continue
  case "$mode" in
    --list) echo "$file" ;;
    --check)
      if ! hasHeader "$file"; then
        echo "no '$comment $tag' line at the top: $file"
        missing=$((missing + 1))
      fi
      ;;
    --apply)
      hasHeader "$file" && continue
      if head -n 5 "$file" | grep -q "$tag"; then
        echo "left alone, it names its licence lower down: $file"
        missing=$((missing + 1))
        continue
      fi
      line=$(headerLine "$file")
      if [[ ! -s "$file" ]]; then
        printf '%s %s: %s\n' "$comment" "$tag" "$licence" >"$file"
      elif ((line == 1)); then
        sed -i "1i $comment $tag: $licence" "$file"
      else
        sed -i "1a $comment $tag: $licence" "$file"
      fi
      changed=$((changed + 1))
      ;;
  esac
done < <(candidates "$@")

case "$mode" in
  --check)
    if ((missing > 0)); then
      echo "spdx: $missing source file(s) without a licence line (scripts/spdx.sh --apply adds it)"
      exit 1
    fi
    echo "spdx: every source file names its licence"
    ;;
  --apply)
    echo "spdx: added the licence line to $changed file(s)"
    ((missing == 0)) || exit 1
    ;;
esac
