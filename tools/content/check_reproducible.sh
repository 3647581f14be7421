#!/bin/sh
# SPDX-License-Identifier: MIT
# Regenerates all content into a temporary folder and compares it with the
# committed data/. Exits non-zero and names every file that differs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

/usr/bin/python3 "$here/generate.py" "$tmp/data" >/dev/null

status=0
cd "$tmp/data"
for f in $(find graph se text/opening text/ending en -type f | sort); do
    if [ ! -f "$root/data/$f" ]; then
        echo "missing in data/: $f"
        status=1
    elif ! cmp -s "$f" "$root/data/$f"; then
        echo "differs: data/$f"
        status=1
    fi
done
cd "$root/data"
for f in $(find graph se en -type f | sort); do
    if [ ! -f "$tmp/data/$f" ]; then
        echo "not made by the generator: data/$f"
        status=1
    fi
done
if [ "$status" -eq 0 ]; then
    echo "data/ matches the generator"
fi
exit "$status"
