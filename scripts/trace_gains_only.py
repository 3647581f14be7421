#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks that a trace only gained calls over another: every line of OLD
appears in NEW, in the same order, with only added lines between them.

    scripts/trace_gains_only.py OLD NEW

Prints the added lines counted by call (and by sound for playSound) and the
first line of OLD that NEW lost, if any. Exits 1 when a line was lost.
"""
import collections
import signal
import sys


def added_key(line):
    words = line.split(" ")
    if len(words) > 2 and words[1] in ("playSound", "loadSound", "stopSound", "setVolume"):
        return f"{words[1]} {words[2]}"
    return words[1] if len(words) > 1 else line


def main():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    added = collections.Counter()
    old_count = 0
    with open(sys.argv[1], encoding="utf-8", errors="surrogateescape") as old, \
            open(sys.argv[2], encoding="utf-8", errors="surrogateescape") as new:
        for want in old:
            old_count += 1
            for got in new:
                if got == want:
                    break
                added[added_key(got.rstrip("\n"))] += 1
            else:
                print(f"lost: line {old_count} of {sys.argv[1]}: {want.rstrip()}")
                return 1
        for got in new:
            added[added_key(got.rstrip("\n"))] += 1
    print(f"{old_count} lines kept in order; {sum(added.values())} added")
    for key, count in sorted(added.items()):
        print(f"  +{count:6d}  {key}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
