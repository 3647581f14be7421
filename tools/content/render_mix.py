#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Renders what a traced run would sound like, for listening to the mix and
measuring it: every sound the trace plays, at the volume the game gives it,
on a 60-frames-a-second time line.

    /usr/bin/python3 tools/content/render_mix.py TRACE OUT.wav [--root DIR]

The cues' volumes are read from the game's mix table (src/play/soundCues.cpp),
the music's from the trace's setVolume lines. Prints the length, the peak of
the mix and how many samples would clip. Needs lame to decode the MP3s.
"""
import argparse
import os
import re
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
FRAME = SR / 60.0


def decode(path, cache):
    if path not in cache:
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out.wav")
            subprocess.run(["lame", "--quiet", "--decode", path, out], check=True)
            with wave.open(out) as w:
                pcm = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768
                if w.getnchannels() == 2:
                    pcm = pcm.reshape(-1, 2).mean(axis=1)
        cache[path] = pcm
    return cache[path]


def cue_volumes(root):
    text = open(os.path.join(root, "src/play/soundCues.cpp"), encoding="utf-8").read()
    return {path: int(volume) for path, volume in re.findall(r'"(data/se/cue/[^"]+)", (\d+)\}', text)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trace")
    parser.add_argument("out")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    cues = cue_volumes(args.root)
    volume = {}
    playing = {}  # looped sound -> start sample
    events = []   # (start, end or None, path, gain)
    last = 0
    with open(args.trace, encoding="utf-8", errors="replace") as trace:
        for line in trace:
            words = line.split()
            if len(words) < 2:
                continue
            at = int(int(words[0]) * FRAME)
            last = max(last, at)
            op = words[1]
            if op == "setVolume":
                volume[words[2]] = int(words[3])
            elif op == "playSound":
                path, mode = words[2], words[3]
                gain = (cues.get(path, volume.get(path, 255)) // 2) / 128
                if mode == "3":
                    if path in playing:
                        events.append((playing[path][0], at, path, playing[path][1]))
                    playing[path] = (at, gain)
                else:
                    events.append((at, None, path, gain))
            elif op in ("stopSound", "deleteSound") and words[2] in playing:
                start, gain = playing.pop(words[2])
                events.append((start, at, words[2], gain))
            elif op == "deleteAllSounds":
                for path, (start, gain) in playing.items():
                    events.append((start, at, path, gain))
                playing.clear()
    for path, (start, gain) in playing.items():
        events.append((start, last, path, gain))
    cache = {}
    mix = np.zeros(last + 10 * SR)
    for start, end, path, gain in events:
        pcm = decode(os.path.join(args.root, path), cache)
        if end is None:
            part = pcm
        else:
            length = end - start
            if length <= 0:
                continue
            part = np.tile(pcm, length // len(pcm) + 1)[:length]
        mix[start:start + len(part)] += part * gain
    mix = mix[:max(last, 1)]
    peak = np.abs(mix).max()
    print(f"{len(mix) / SR:.1f} s, {len(events)} sounds, peak {20 * np.log10(max(peak, 1e-9)):.1f} dBFS, "
          f"{int((np.abs(mix) >= 1).sum())} samples would clip")
    with wave.open(args.out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(np.round(np.clip(mix, -1, 1) * 32767).astype("<i2").tobytes())


if __name__ == "__main__":
    main()
