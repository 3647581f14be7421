#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Inserts or removes whole columns of a stage, keeping its plan in step.

    stage_columns.py [--root DIR] [--pack NAME] insert STAGE COLUMN COUNT [--like COL]
    stage_columns.py [--root DIR] [--pack NAME] remove STAGE COLUMN COUNT

insert puts COUNT copies of column COL (default: COLUMN - 1) before COLUMN;
remove takes out COUNT columns from COLUMN on, which must hold only ground,
fill and empty cells. The switch lines (gimmick_N) follow the columns they
name, and so does the stage's plan (tools/replays/plans[/NAME]/stageN.plan,
and the main game's whole_game.plan): a click aimed at or right of COLUMN
moves with its cell and comes 64 frames later per column inserted (she walks
a column in 64 frames), earlier per column removed. The plan must then be
made into a replay again (plan_to_replay.py) and verified.
"""
import argparse
import os
import re
import sys

FRAMES_PER_COLUMN = 64
PLAIN = {"0", "1", "2"}
# Cells a copied column keeps: the ground kinds. Signs and gimmicks are not copied.
GROUND = PLAIN | {"3", "4", "8"}


def read_lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp932")
    return [line for line in text.split("\r\n") if line != ""]


def write_lines(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


def shift_map(rows, column, count, like):
    grid = [row.split(",") for row in rows]
    if count > 0:
        for cells in grid:
            fill = cells[like]
            if fill not in GROUND:
                fill = "0"
            cells[column:column] = [fill] * count
    else:
        for r, cells in enumerate(grid):
            gone = cells[column:column - count]
            if any(c not in PLAIN for c in gone):
                raise SystemExit(f"row {r}: columns {column}-{column - count - 1} hold more than ground: {gone}")
            del cells[column:column - count]
    return [",".join(cells) for cells in grid]


def moved(col, column, count):
    if col < column:
        return col
    if count < 0 and col < column - count:
        raise SystemExit(f"column {col} is removed but something names it")
    return col + count


def shift_gimmicks(lines, column, count):
    out = []
    for line in lines:
        switch, value, col, row = line.split(",")
        out.append(",".join([str(moved(int(switch), column, count)), value, str(moved(int(col), column, count)), row]))
    return out


CLICK = re.compile(r"^(\s*at\s+)(\d+)(\s+(?:square|triangle)\s+)(\d+)(\s+\d+.*)$")


def shift_plan(path, stage, column, count, whole_game):
    with open(path) as f:
        lines = f.read().split("\n")
    current = None if whole_game else stage
    out = []
    for line in lines:
        play = re.match(r"^\s*play\s+(\d+)", line)
        if whole_game and play:
            current = int(play.group(1))
        m = CLICK.match(line)
        if m and current == stage and int(m.group(4)) >= column:
            frame = int(m.group(2)) + FRAMES_PER_COLUMN * count
            line = f"{m.group(1)}{frame}{m.group(3)}{moved(int(m.group(4)), column, count)}{m.group(5)}"
        out.append(line)
    with open(path, "w") as f:
        f.write("\n".join(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=".")
    parser.add_argument("--pack", default="main")
    parser.add_argument("action", choices=["insert", "remove"])
    parser.add_argument("stage", type=int)
    parser.add_argument("column", type=int)
    parser.add_argument("count", type=int)
    parser.add_argument("--like", type=int)
    args = parser.parse_args()
    if args.count < 1:
        parser.error("COUNT must be 1 or more")
    main_pack = args.pack in ("main", "text")
    folder = os.path.join(args.root, "data", "text" if main_pack else args.pack)
    count = args.count if args.action == "insert" else -args.count
    like = args.column - 1 if args.like is None else args.like

    map_path = os.path.join(folder, f"map_{args.stage}")
    gimmick_path = os.path.join(folder, f"gimmick_{args.stage}")
    # Both worked out before either is written: a refused change leaves the stage whole.
    new_map = shift_map(read_lines(map_path), args.column, count, like)
    new_gimmicks = shift_gimmicks(read_lines(gimmick_path), args.column, count)
    write_lines(map_path, new_map)
    write_lines(gimmick_path, new_gimmicks)
    plans = os.path.join(args.root, "tools", "replays", "plans", "" if main_pack else args.pack)
    shift_plan(os.path.join(plans, f"stage{args.stage}.plan"), args.stage, args.column, count, False)
    if main_pack:
        shift_plan(os.path.join(plans, "whole_game.plan"), args.stage, args.column, count, True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
