#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A stage file as a picture of characters, one per cell, with column numbers.

The game's files in data/text are the only source of a stage; make and change
stages with komorebi-edit. This tool only reads them, for a quick look in a
terminal or a review:

    stage_art.py show [--root DIR] N ...      data/text/map_N of each stage as art
    stage_art.py show MAPFILE ...             any map file as art

Characters:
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


def map_path(root, n):
    return os.path.join(root, "data", "text", f"map_{n}")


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["show"])
    parser.add_argument("--root", default=".")
    parser.add_argument("stages", nargs="+", help="stage numbers or map files")
    args = parser.parse_args()
    for stage in args.stages:
        path = map_path(args.root, int(stage)) if stage.isdigit() else stage
        print(show(read_map(path)))


if __name__ == "__main__":
    main()
