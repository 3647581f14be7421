#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The bonus pack's stage files, written from their character pictures.

Sources: tools/replays/stages/bonus/stageN.txt (the grid, the characters of
stage_art.py) and stageN.gim (switch actions; no file: no switch).

    bonus_art.py build [--root DIR]            art -> data/bonus/map_N, gimmick_N and pack
    bonus_art.py check [--root DIR]            data/bonus is what the sources give
    bonus_art.py scratch N J DIR [--root DIR]  a copy of data/ in DIR/data with bonus stage N
                                               standing in for main stage J (J 0-3: the first
                                               forest, 4-7: the second), to try it with
                                               komorebi-sim before the game reads packs
"""
import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stage_art  # noqa: E402

STAGES = 20
SECOND_FOREST = 10
NAME = "おまけの森"


def art_path(root, n):
    return os.path.join(root, "tools", "replays", "stages", "bonus", f"stage{n}.txt")


def wanted_files(root):
    """(path under data/bonus, bytes) for every file of the pack."""
    out = []
    for n in range(STAGES):
        art = art_path(root, n)
        out.append((f"map_{n}", stage_art.map_bytes(stage_art.read_art(art))))
        out.append((f"gimmick_{n}", stage_art.read_gimmicks(art[:-4] + ".gim")))
    pack = f"name,{NAME}\r\nstages,{STAGES}\r\nsecondForest,{SECOND_FOREST}\r\n"
    out.append(("pack", pack.encode("cp932")))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["build", "check", "scratch"])
    parser.add_argument("args", nargs="*")
    parser.add_argument("--root", default=".")
    args = parser.parse_args()
    folder = os.path.join(args.root, "data", "bonus")
    if args.command == "scratch":
        n, j, target = int(args.args[0]), int(args.args[1]), args.args[2]
        if not 0 <= j <= 7:
            sys.exit("J must be 0-7 (the clear of stage 8 leads to the ending)")
        data = os.path.join(target, "data")
        if not os.path.isdir(data):
            shutil.copytree(os.path.join(args.root, "data"), data)
        files = dict(wanted_files(args.root))
        for prefix in ("map_", "gimmick_"):
            with open(os.path.join(data, "text", f"{prefix}{j}"), "wb") as f:
                f.write(files[f"{prefix}{n}"])
        return
    bad = 0
    os.makedirs(folder, exist_ok=True)
    for name, wanted in wanted_files(args.root):
        target = os.path.join(folder, name)
        if args.command == "build":
            with open(target, "wb") as f:
                f.write(wanted)
        else:
            have = open(target, "rb").read() if os.path.exists(target) else None
            if have != wanted:
                print(f"{target}: differs from what its source gives")
                bad += 1
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
