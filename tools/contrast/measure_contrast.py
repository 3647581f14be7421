#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""How well the stage objects stand out from what is behind them.

    measure_contrast.py SIM [--root DIR] [--limit RATIO] [--markdown]

Builds a throwaway pack of two stages (the day forest and the evening forest)
with flat ground, and has the simulator (SIM, komorebi-sim) shoot the first
frame of play once without any object and once with each object in turn at
every column of the screen right of her, on the ground and up on a ledge. The
pixels a shot with an object has changed are the object; the same pixels of the
shot without it are what stands behind it. Their contrast is the WCAG ratio of
the two mean relative luminances, (L1 + 0.05) / (L2 + 0.05).

Prints the lowest ratio of every object in every forest (and where it is); with
--limit, exits 1 when one of them is below it.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

ROWS = 15
COLUMNS = 24
GROUND_ROW = 13
LEDGE_ROW = 9          # a one-cell ledge: the object stands on it in row 8
FIRST_COLUMN = 5       # clear of the lives and blocks counters and of her
LAST_COLUMN = 19
SHOT_FRAME = 2         # a rock has rolled a pixel or two by then
OBJECTS = [  # (name, cell code)
    ("stone", 11),
    ("trap", 13),
    ("switch", 12),
    ("rock", 10),
    ("meteor", 9),
]
FORESTS = [("day", 0), ("evening", 1)]


def relative_luminance(rgb):
    c = rgb.astype(np.float64) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin @ np.array([0.2126, 0.7152, 0.0722])


def ratio(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def stage_map(placed):
    """placed: list of (code, column, on_ledge). A flat stage, start sign in column 2."""
    grid = [[0] * COLUMNS for _ in range(ROWS)]
    for c in range(COLUMNS):
        grid[GROUND_ROW][c] = 1
        grid[GROUND_ROW + 1][c] = 2
    grid[GROUND_ROW - 1][2] = 5
    grid[GROUND_ROW - 1][COLUMNS - 3] = 7
    for code, column, on_ledge in placed:
        if code == 9:  # a meteor waits above the screen in its column
            grid[2][column] = code
            continue
        row = LEDGE_ROW - 1 if on_ledge else GROUND_ROW - 1
        if on_ledge:
            grid[LEDGE_ROW][column] = 1
        grid[row][column] = code
    return "".join(",".join(str(v) for v in r) + "\r\n" for r in grid)


def make_root(source_root, tmp):
    data = os.path.join(tmp, "data")
    os.makedirs(data)
    for entry in os.listdir(os.path.join(source_root, "data")):
        os.symlink(os.path.join(os.path.abspath(source_root), "data", entry), os.path.join(data, entry))
    os.makedirs(os.path.join(data, "contrast"))
    for _, number in FORESTS:
        write_stage(data, number, [])
    return data


def write_stage(data, number, placed):
    folder = os.path.join(data, "contrast")
    with open(os.path.join(folder, f"map_{number}"), "wb") as f:
        f.write(stage_map(placed).encode("cp932"))
    with open(os.path.join(folder, f"gimmick_{number}"), "wb") as f:
        f.write(b"")
    with open(os.path.join(folder, "pack"), "wb") as f:
        f.write("name,contrast\r\nstages,2\r\nsecondForest,1\r\n".encode("cp932"))


def shoot(sim, tmp, data, number, placed, name):
    write_stage(data, number, placed)
    png = os.path.join(tmp, name + ".png")
    run = subprocess.run([sim, "--root", tmp, "--pack", "contrast", "--stage", str(number), "--frames",
                          str(SHOT_FRAME), "--shot", f"{SHOT_FRAME}:{png}"], capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(png):
        sys.exit(f"measure_contrast: {sim} failed ({run.returncode}): {run.stderr.strip()}")
    return np.asarray(Image.open(png).convert("RGB"))


def region(code, column, on_ledge):
    """The part of the screen an object can have changed: its cell and a little around it."""
    x0, x1 = max(0, 32 * column - 8), 32 * column + 40
    if code == 9:
        return slice(0, 48), slice(x0, x1)
    row = LEDGE_ROW - 1 if on_ledge else GROUND_ROW - 1
    return slice(32 * row - 16, 32 * row + 32), slice(x0, x1)


def measure(sim, source_root):
    """Every object at every column in turn, five at a time three columns apart."""
    results = {}  # (object, forest) -> list of (ratio, column, on_ledge)
    span = LAST_COLUMN - FIRST_COLUMN + 1
    with tempfile.TemporaryDirectory() as tmp:
        data = make_root(source_root, tmp)
        for forest, number in FORESTS:
            for on_ledge in (False, True):
                for shift in range(span):
                    placed = [(code, FIRST_COLUMN + (shift + 3 * k) % span, on_ledge)
                              for k, (_, code) in enumerate(OBJECTS)]
                    bare = shoot(sim, tmp, data, number, [(0, c, on_ledge) for _, c, _ in placed], "bare")
                    shot = shoot(sim, tmp, data, number, placed, "with")
                    for (name, code), (_, column, _) in zip(OBJECTS, placed):
                        ys, xs = region(code, column, on_ledge)
                        mine, behind = shot[ys, xs], bare[ys, xs]
                        changed = np.any(mine != behind, axis=2)
                        if not changed.any():
                            sys.exit(f"measure_contrast: the {name} in column {column} drew nothing")
                        fore = relative_luminance(mine[changed]).mean()
                        back = relative_luminance(behind[changed]).mean()
                        results.setdefault((name, forest), []).append((ratio(fore, back), column, on_ledge))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("sim")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--limit", type=float)
    parser.add_argument("--markdown", action="store_true")
    args = parser.parse_args()
    results = measure(args.sim, args.root)
    low = []
    if args.markdown:
        print("| object | forest | lowest | where | median | highest |")
        print("|---|---|---|---|---|---|")
    for name, _ in OBJECTS:
        for forest, _ in FORESTS:
            values = sorted(results[(name, forest)])
            worst = values[0]
            where = f"column {worst[1]}{', on a ledge' if worst[2] else ''}"
            median = values[len(values) // 2][0]
            if args.markdown:
                print(f"| {name} | {forest} | {worst[0]:.2f} | {where} | {median:.2f} | {values[-1][0]:.2f} |")
            else:
                print(f"{name:7} {forest:8} lowest {worst[0]:.2f} ({where}), median {median:.2f}, "
                      f"highest {values[-1][0]:.2f}")
            if args.limit is not None and worst[0] < args.limit:
                low.append(f"{name} in the {forest} forest: {worst[0]:.2f}")
    if low:
        print(f"measure_contrast: FAILED, under {args.limit}:1: " + "; ".join(low), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
