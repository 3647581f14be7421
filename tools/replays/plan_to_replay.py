#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns a stage solution plan into a komorebi-sim replay.

A plan names blocks by the world cell they are aimed at and the gameplay frame
of the click; this tool finds where the mouse must be on screen at that frame
(the view scrolls with the heroine) by running the simulator on the plan so far.

Plan file:
    stage 3                  # or: stage game   (a whole game from the logo)
    at 240 square 14 12      # left click at gameplay frame 240, aimed at column 14, row 12
    at 300 triangle 20 13    # right click
    # in a 'stage game' plan, 'play N' starts the actions of stage N (frames count
    # from that stage's first gameplay frame after the logo, title and opening or
    # after the display that follows the previous stage).

A click is refused when its cell is not on screen at that frame (the game aims
at the cell under the cursor, and the cursor cannot leave the window) or when
it comes less than MIN_GAP frames after the previous click (faster than a
person clicks). The error names the frames in which the cell is on screen.

Usage: plan_to_replay.py [--sim PATH] [--root DIR] [--pack NAME] [--explain] PLAN OUT.replay
  --pack NAME a stage of that pack (data/NAME), not of the main game
  --explain   afterwards, run the replay and print what happened: failures with
              their cause and place, the clear, the most blocks at a time.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

# A click is three inputs, each at least 12 frames from the next, as a person
# moves, presses and lets go; two clicks are at least MIN_GAP frames apart, so
# no input ever comes within 10 frames of another.
PRESS_BEFORE = 12  # frames the button is held before its release
MOVE_BEFORE = 24   # frames the mouse rests on the cell before the release
MIN_GAP = 36       # frames between two releases at the least
LOGO_TO_TITLE = 520
SCREEN_W, SCREEN_H = 640, 480
CELL = 32


class planError(Exception):
    pass


# The pack a plan's stage belongs to: its folder under data/ and the
# simulator's option for it (none for the main game).
PACK_FOLDER = "text"
PACK_ARGS = []


def fnv_digest(root, stage):
    h = 14695981039346656037
    stages = range(0, 9) if stage is None else [stage]
    for n in stages:
        for prefix in ("map_", "gimmick_"):
            name = f"{prefix}{n}"
            data = name.encode()
            path = os.path.join(root, "data", PACK_FOLDER, name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    data += f.read()
            for byte in data:
                h ^= byte
                h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def stage_width(root, stage):
    with open(os.path.join(root, "data", PACK_FOLDER, f"map_{stage}"), "rb") as f:
        first = f.read().split(b"\r\n")[0]
    return CELL * len(first.split(b","))


def run_states(sim, root, stage, lines, frames):
    """States of a run of the script `lines` up to `frames` (stage None: from the logo)."""
    with tempfile.TemporaryDirectory() as tmp:
        script_path = os.path.join(tmp, "in.txt")
        state_path = os.path.join(tmp, "state.jsonl")
        with open(script_path, "w") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [sim, "--root", root, "--frames", str(frames), "--input", script_path, "--state", state_path]
        cmd += PACK_ARGS
        if stage is not None:
            cmd += ["--stage", str(stage)]
        subprocess.run(cmd, check=False, stdout=subprocess.DEVNULL)
        with open(state_path) as f:
            return [json.loads(line) for line in f if line.strip()]


def view_left(hero_x, width):
    """The view's left edge as the gameplay computes it from her x."""
    a = int(hero_x)
    left = a - SCREEN_W // 2
    if left <= 0:
        return 0
    if a + SCREEN_W // 2 >= width:
        return width - SCREEN_W
    return left


def screen_x_at(states_by_frame, frame, col, width):
    """Screen x of the cell's centre in the frame of the click: the mouse step
    of that frame still uses the view of the frame before."""
    before = states_by_frame.get(frame - 1)
    hero = before["hero"]["x"] if before and "hero" in before else 0
    return CELL * col + CELL // 2 - view_left(hero, width)


def on_screen_frames(states, col, width, stage=None):
    """Ranges of gameplay frames (absolute) in which column col is on screen."""
    ranges = []
    start = None
    previous = None
    for s in states:
        if "hero" not in s or (stage is not None and s.get("stage") != stage):
            visible = False
        else:
            x = CELL * col + CELL // 2 - view_left(s["hero"]["x"], width)
            visible = 0 <= x < SCREEN_W
        if visible and start is None:
            start = s["frame"] + 1
        if not visible and start is not None:
            ranges.append((start, previous["frame"] + 1))
            start = None
        previous = s
    if start is not None:
        ranges.append((start, None))
    return ranges


def describe_ranges(ranges, offset):
    if not ranges:
        return "never on screen after the clicks before it"
    parts = []
    for a, b in ranges[:3]:
        parts.append(f"{a - offset}-{'' if b is None else b - offset}")
    return "on screen in frames " + ", ".join(parts)


def click_lines(frame, kind, screen_x, screen_y):
    """A release at frame: left button for a square, right for a triangle."""
    button = "left" if kind == "square" else "right"
    return [f"{frame - MOVE_BEFORE} mouse {screen_x} {screen_y}",
            f"{frame - PRESS_BEFORE} press {button}",
            f"{frame} release {button}"]


def parse_plan(path):
    stage = None
    whole = False
    actions = []  # (stage, frame, kind, col, row, where)
    current = None
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            try:
                if words[0] == "stage" and len(words) == 2:
                    if words[1] == "game":
                        whole = True
                    else:
                        stage = int(words[1])
                        current = stage
                elif words[0] == "play" and len(words) == 2 and whole:
                    current = int(words[1])
                elif words[0] == "at" and len(words) == 5:
                    if words[2] not in ("square", "triangle"):
                        raise planError("square or triangle expected")
                    if current is None:
                        raise planError("a click before 'stage N' or 'play N'")
                    frame, col, row = int(words[1]), int(words[3]), int(words[4])
                    if row < 0 or row > 14:
                        raise planError("rows 0 to 14 are on screen")
                    if frame <= MOVE_BEFORE:
                        raise planError(f"the first click can come at frame {MOVE_BEFORE + 1}")
                    actions.append((current, frame, words[2], col, row, where))
                else:
                    raise planError("unknown line")
            except (ValueError, planError) as problem:
                sys.exit(f"{where}: {problem}")
    if not whole and stage is None:
        sys.exit(f"{path}: no 'stage' line")
    last = {}
    for st, frame, _, _, _, where in actions:
        if st in last and frame - last[st] < MIN_GAP:
            sys.exit(f"{where}: {frame - last[st]} frames after the click before; a person needs {MIN_GAP}")
        last[st] = frame
    return whole, stage, actions


def place_clicks(sim, root, stage, lines, clicks, offset, width, state_stage):
    """Appends the clicks (frames relative to offset) to lines. stage: the
    simulator's --stage (None from the logo); state_stage: the stage they play in."""
    for frame, kind, col, row, where in clicks:
        absolute = offset + frame
        states = run_states(sim, root, stage, lines, absolute + 1200)
        by_frame = {s["frame"]: s for s in states}
        x = screen_x_at(by_frame, absolute, col, width)
        if not 0 <= x < SCREEN_W:
            ranges = on_screen_frames(states, col, width, state_stage)
            sys.exit(f"{where}: column {col} is off screen at frame {frame}; {describe_ranges(ranges, offset)}")
        lines += click_lines(absolute, kind, x, CELL * row + CELL // 2)


def opening_pages(root):
    with open(os.path.join(root, "data", "text", "opening"), "rb") as f:
        return len([l for l in f.read().split(b"\r\n") if l])


def first_gameplay_frame(states, stage):
    previous_sub = None
    for s in states:
        if s.get("stage") == stage and s.get("sub") == 2 and previous_sub != 2:
            return s["frame"]
        previous_sub = s.get("sub")
    return None


def explain(sim, root, stage, replay):
    """Prints what the replay does: failures, clears, blocks in use."""
    with open(replay) as f:
        lines = f.read().splitlines()
    states = run_states(sim, root, stage, lines, 400000 if stage is None else 20000)
    most = 0
    previous = None
    offset = 0
    for s in states:
        if "hero" not in s:
            previous = s
            continue
        if previous is not None and "hero" in previous and previous["sub"] != 2 and s["sub"] == 2:
            offset = s["frame"] - 1
        most = max(most, s["placed"])
        h = s["hero"]
        at = f"stage {s['stage']} frame {s['frame'] - offset} (absolute {s['frame']}), x {h['x']}, y {h['y']}"
        if h["failing"] and not (previous and "hero" in previous and previous["hero"]["failing"]):
            print(f"failure: {h['animKey']} at {at}")
        if previous is not None and "hero" in previous and s["stage"] != previous["stage"]:
            print(f"cleared stage {previous['stage']} at frame {previous['frame'] - offset}, lives {s['lives']}")
            if stage is not None:
                break
        if previous is not None and "hero" in previous and s["lives"] > previous["lives"] and s["stage"] == previous["stage"]:
            print(f"checkpoint: {at}, lives {s['lives']}")
        previous = s
    if stage is None and any("ending" in s for s in states):
        print("reached the ending")
    print(f"most blocks at a time: {most}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", default="build/test/komorebi-sim")
    parser.add_argument("--root", default=".")
    parser.add_argument("--pack", default="main")
    parser.add_argument("--explain", action="store_true")
    parser.add_argument("plan")
    parser.add_argument("out")
    args = parser.parse_args()
    sim = os.path.abspath(args.sim)
    root = os.path.abspath(args.root)
    global PACK_FOLDER, PACK_ARGS
    if args.pack not in ("main", "text"):
        PACK_FOLDER = args.pack
        PACK_ARGS = ["--pack", args.pack]
    whole, stage, actions = parse_plan(args.plan)
    if whole and PACK_ARGS:
        sys.exit("a whole-game plan plays the main game; --pack is for a stage's plan")
    lines = []
    if not whole:
        clicks = [a[1:] for a in actions]
        place_clicks(sim, root, stage, lines, clicks, 0, stage_width(root, stage), stage)
        pack_line = f"# pack: {PACK_FOLDER}\n" if PACK_ARGS else ""
        header = f"# komorebi replay\n{pack_line}# stage: {stage}\n# digest: {fnv_digest(root, stage)}\n"
    else:
        # Logo, title start, then every opening page clicked through.
        frame = LOGO_TO_TITLE + MOVE_BEFORE
        lines += click_lines(frame, "square", 325, 315)
        frame += 61 + 30 + MOVE_BEFORE
        for _ in range(2 * opening_pages(root) + 2):
            lines += click_lines(frame, "square", 600, 20)
            frame += MIN_GAP
        for st in range(0, 9):
            states = run_states(sim, root, None, lines, 400000)
            first = first_gameplay_frame(states, st)
            if first is None:
                sys.exit(f"stage {st} never starts; the plan fails before it")
            clicks = [a[1:] for a in actions if a[0] == st]
            place_clicks(sim, root, None, lines, clicks, first - 1, stage_width(root, st), st)
        # The ending: click through its story and the credits, back to the title.
        states = run_states(sim, root, None, lines, 400000)
        ending = [s["frame"] for s in states if "ending" in s]
        if not ending:
            sys.exit("the plan does not reach the ending")
        frame = ending[0] + 30 + MOVE_BEFORE
        for _ in range(12):
            lines += click_lines(frame, "square", 600, 20)
            frame += 400
        # Keep only the clicks up to the one that brings back the title.
        states = run_states(sim, root, None, lines, frame)
        last_ending = max(s["frame"] for s in states if "ending" in s)
        lines = [line for line in lines if int(line.split()[0]) <= last_ending + 1]
        header = f"# komorebi replay\n# stage: game\n# digest: {fnv_digest(root, None)}\n"
    with open(args.out, "w") as f:
        f.write(header + "\n".join(lines) + "\n")
    if args.explain:
        explain(sim, root, None if whole else stage, args.out)


if __name__ == "__main__":
    main()
