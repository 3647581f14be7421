#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole-game replay played in the English edition: the same play to the
# ending and back to the title, frame for frame, with the English pictures
# and stories read from the overlay instead of the Japanese ones.
set -euo pipefail
sim=$1
root=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
replay="$root/replays/whole_game.replay"

for lang in ja en; do
  "$sim" --root "$root" --lang "$lang" --input "$replay" --frames 60000 --state "$out/$lang.state" \
    --trace "$out/$lang.trace" >/dev/null
done

fail=0
expect() { if [[ "$2" != "$3" ]]; then echo "FAIL: $1: expected $3, got $2"; fail=1; else echo "ok: $1"; fi; }
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

# The words change, the game does not: every frame's state is the same.
check "the English play-through is frame for frame the Japanese one" "cmp -s '$out/ja.state' '$out/en.state'"
check "the replay reaches the ending" "grep -q '\"ending\"' '$out/en.state'"
expect "frames played" "$(wc -l <"$out/en.state")" "$(wc -l <"$out/ja.state")"
# grep -c reads to the end: grep -q would close the pipe early and fail it under pipefail.
check "back at the title after the ending" \
  "[[ \$(tail -n 200 '$out/en.trace' | grep -c 'drawRegion data/en/graph/title/title.png') -gt 0 ]]"

# Every picture with an English version is read from the overlay, and only those.
while read -r picture; do
  rel=${picture#"$root/data/en/"}
  expect "English $rel loaded" "$(grep -c "loadImage data/en/$rel\$" "$out/en.trace" || true)" \
    "$(grep -c "loadImage data/$rel\$" "$out/ja.trace" || true)"
  expect "Japanese $rel not loaded in English" "$(grep -c "loadImage data/$rel\$" "$out/en.trace" || true)" 0
done < <(find "$root/data/en/graph" -name '*.png' | sort)
check "the Japanese run never reads the overlay" "! grep -q 'data/en/' '$out/ja.trace'"

# The stories: the first opening page and the last ending line, typed and shown in English.
hex() { od -An -v -tx1 | tr -d ' \n'; }
first_page=$(head -n 1 "$root/data/en/text/opening" | tr -d '\r\n' | hex)
check "the opening types its first English page whole" "grep -q 'drawText [0-9]* [0-9]* [0-9a-f]* $first_page' '$out/en.trace'"
typed=$(head -n 1 "$root/data/en/text/opening" | head -c 1 | hex)
check "one letter per typing step" "grep -q 'drawText [0-9]* [0-9]* [0-9a-f]* $typed\$' '$out/en.trace'"
last_line=$(tail -n 1 "$root/data/en/text/ending" | tr -d '\r\n' | hex)
check "the ending shows its last English line" "grep -q 'drawText [0-9]* [0-9]* [0-9a-f]* ${last_line%??}' '$out/en.trace'"
check "the credits in English" "grep -q 'drawText [0-9]* [0-9]* [0-9a-f]* $(printf Programming | hex)' '$out/en.trace'"
exit $fail
