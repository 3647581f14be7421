#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Asyncify against the browser's animation frame, on the same paced frame (loopPrototype.cpp):
# builds both with the web edition's SDL2 (scripts/web.sh first) and prints the size of each
# wasm and the main thread's CPU time per frame in headless Chromium.
# Usage: bench/webLoop/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=build/web/prefix
out=build/web/loop
[[ -f $prefix/lib/libSDL2.a ]] || { echo "bench/webLoop/run.sh: run scripts/web.sh first" >&2; exit 2; }
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
common=(-O2 -I"$prefix/include/SDL2" bench/webLoop/loopPrototype.cpp "$prefix/lib/libSDL2.a"
        '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]' -sALLOW_MEMORY_GROWTH)
for kind in asyncify animation-frame; do
  mkdir -p "$out/$kind"
  flags=()
  [[ $kind == asyncify ]] && flags=(-DKOMOREBI_LOOP_ASYNCIFY -sASYNCIFY)
  emcc "${common[@]}" "${flags[@]}" -o "$out/$kind/loop.js"
  cat >"$out/$kind/index.html" <<'HTML'
<!doctype html><meta charset="utf-8"><canvas id="canvas" width="640" height="480"></canvas>
<script>var Module = { canvas: document.getElementById('canvas') };</script><script src="loop.js"></script>
HTML
done
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node bench/webLoop/measure.mjs "$out"
