#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM and SIGINT end the real game as a window close does: the loop
# stops, the scene and the platform are shut down, exit status 0. The signal
# comes 2 s after the window appeared.
# Usage: signalTest.sh GAME SOURCE_ROOT   (needs Xvfb; exits 77 to skip)
set -euo pipefail
game=$1
root=$2
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/setup.sh --test installs it)"
  exit 77
fi
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3, so tests
# running side by side cannot pick the same one (xvfb-run -a can).
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -nolisten unix-abstract 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 400); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
if [[ ! -s "$work/display" ]]; then
  echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# One run: start the game, send the signal after 2 s,
# wait at most 10 s for it to end. Prints the exit status.
cat > "$work/one.sh" <<'INNER'
set -m  # the game gets its own process group; SIGINT is not ignored for it
game=$1 signal=$2 log=$3
SDL_AUDIODRIVER=dummy "$game" >"$log" 2>&1 &
pid=$!
# Its window first (a loaded machine or a sanitizer build starts slowly), then 2 s of running.
if command -v xdotool >/dev/null 2>&1; then
  for _ in $(seq 300); do
    xdotool search --pid "$pid" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
fi
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "ended before the signal: $?"
  exit 0
fi
kill -s "$signal" "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  wait "$pid" || true
  echo "still running 10 s after $signal"
  exit 0
fi
wait "$pid" && status=0 || status=$?
echo "exit $status"
INNER

failures=0
for signal in TERM INT; do
  result=$(cd "$root" && bash "$work/one.sh" "$game" "$signal" "$work/$signal.log")
  if [[ $result == "exit 0" ]] && ! grep -q '^komorebi:' "$work/$signal.log"; then
    echo "PASS: SIG$signal after 2 s: $result"
  else
    echo "FAIL: SIG$signal after 2 s: $result"
    sed 's/^/  game: /' "$work/$signal.log"
    failures=$((failures + 1))
  fi
done
echo "$((2 - failures)) passed, $failures failed"
exit $((failures != 0))
