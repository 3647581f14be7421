#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Stage files as pictures of characters, and back.

The stage files in data/text are grids of numbers; drawing a stage with one
character per cell is far easier to read and edit. The art sources live in
tools/replays/stages/stageN.txt and this tool writes the map files from them.
The switch actions of stage N are in tools/replays/stages/stageN.gim (no file:
no switch), one "switchColumn,value,column,row" per line; this tool writes
them to data/text/gimmick_N with the CR LF line ends the game reads.

    stage_art.py build [--root DIR] [N ...]   art -> data/text/map_N and gimmick_N (all stages when no N)
    stage_art.py show MAPFILE                 a map file as art, with column numbers
    stage_art.py check [--root DIR]           every map file equals what its art gives

Art file: one line per grid row, top row first, every line as long as the
first. Lines starting with ';' are comments. Characters:
"""
import argparse
import os
import sys

LEGEND = [
    (".", 0, "empty"),
    ("#", 1, "ground (floor and wall)"),
    ("=", 2, "ground fill (a wall for her, not a floor)"),
    ("~", 3, "fake ground (looks solid, she falls through)"),
    ("|", 4, "fake wall (she walks through, rocks stop)"),
    ("S", 5, "start sign"),
    ("C", 6, "centre sign (checkpoint)"),
    ("G", 7, "goal sign"),
    (">", 8, "speed-up ground"),
    ("M", 9, "meteor (waits above the screen in its column)"),
    ("R", 10, "rock"),
    ("o", 11, "stone"),
    ("_", 12, "switch"),
    ("T", 13, "trap"),
]
TO_CODE = {ch: code for ch, code, _ in LEGEND}
TO_CHAR = {code: ch for ch, code, _ in LEGEND}
__doc__ += "\n".join(f"    {ch}  {code:2}  {what}" for ch, code, what in LEGEND) + "\n"


def art_path(root, n):
    return os.path.join(root, "tools", "replays", "stages", f"stage{n}.txt")


def map_path(root, n):
    return os.path.join(root, "data", "text", f"map_{n}")


def gimmick_path(root, n):
    return os.path.join(root, "data", "text", f"gimmick_{n}")


def read_gimmicks(path):
    """The switch actions as the bytes of a gimmick file."""
    if not os.path.exists(path):
        return b""
    out = []
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split(";", 1)[0].strip()
            if not line:
                continue
            fields = [v.strip() for v in line.split(",")]
            if len(fields) != 4 or not all(v.isdigit() for v in fields):
                sys.exit(f"{path}:{number}: four numbers expected: switchColumn,value,column,row")
            # The game matches the name as text: no leading zeros.
            out.append(",".join(str(int(v)) for v in fields))
    return b"".join(line.encode("ascii") + b"\r\n" for line in out)


def read_art(path):
    rows = []
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line or line.startswith(";"):
                continue
            row = []
            for column, ch in enumerate(line):
                if ch not in TO_CODE:
                    sys.exit(f"{path}:{number}: column {column}: unknown character {ch!r}")
                row.append(TO_CODE[ch])
            if rows and len(row) != len(rows[0]):
                sys.exit(f"{path}:{number}: {len(row)} cells, the first row has {len(rows[0])}")
            rows.append(row)
    if not rows:
        sys.exit(f"{path}: no rows")
    return rows


def map_bytes(rows):
    return b"".join(",".join(str(c) for c in row).encode("ascii") + b"\r\n" for row in rows)


def read_map(path):
    with open(path, "rb") as f:
        text = f.read().decode("ascii")
    return [[int(v) for v in line.split(",")] for line in text.split("\r\n") if line]


def show(rows):
    width = len(rows[0])
    tens = "".join(str(c // 10 % 10) if c % 10 == 0 else " " for c in range(width))
    ones = "".join(str(c % 10) for c in range(width))
    out = [f"    {tens}", f"    {ones}"]
    for r, row in enumerate(rows):
        out.append(f"{r:2}  " + "".join(TO_CHAR.get(c, "?") for c in row))
    return "\n".join(out)


def stages_of(args):
    return [int(n) for n in args.stages] if args.stages else list(range(9))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["build", "show", "check"])
    parser.add_argument("--root", default=".")
    parser.add_argument("stages", nargs="*")
    args = parser.parse_args()
    if args.command == "show":
        for path in args.stages:
            print(show(read_map(path)))
        return
    bad = 0
    for n in stages_of(args):
        art = art_path(args.root, n)
        pairs = [(map_path(args.root, n), map_bytes(read_art(art)), art),
                 (gimmick_path(args.root, n), read_gimmicks(art[:-4] + ".gim"), art[:-4] + ".gim")]
        for target, wanted, source in pairs:
            if args.command == "build":
                with open(target, "wb") as f:
                    f.write(wanted)
                print(f"wrote {target}")
            else:
                have = open(target, "rb").read() if os.path.exists(target) else None
                if have != wanted:
                    print(f"{target}: differs from what {source} gives")
                    bad += 1
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
