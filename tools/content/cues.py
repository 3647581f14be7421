# SPDX-License-Identifier: MIT
"""The sound cues: short sounds for what happens in a stage and in the menus.

They come from the music's own voices (band-limited square, triangle,
noise), so they sound like one instrument family with the music. Each cue has
its own shape and pitch, so a player hears what happened without looking.
Every cue is peak-normalised here; how loud it plays against the music is the
game's mix table (src/play/soundCues.cpp), not this file.
"""
import numpy as np

import music as mu

SR = mu.SR


def _n(seconds):
    return int(round(seconds * SR))


def _t(n):
    return np.arange(n) / SR


def glide(f0, f1, seconds, kind="triangle", duty=0.5, curve=1.0):
    """A voice whose pitch moves from f0 to f1 (exponentially, bent by curve)."""
    n = _n(seconds)
    x = np.linspace(0.0, 1.0, n) ** curve
    f = f0 * (f1 / f0) ** x
    ph = np.cumsum(f) / SR % 1.0
    if kind == "triangle":
        return 4 * np.abs(ph - 0.5) - 1
    dt = f / SR
    y = np.where(ph < duty, 1.0, -1.0)
    y += mu._blep(ph, dt)
    y -= mu._blep((ph - duty) % 1.0, dt)
    return y - (2 * duty - 1)


def decay(n, rate, attack=0.002):
    t = _t(n)
    return np.minimum(1.0, t / attack) * np.exp(-t * rate)


def lowpass(y, taps):
    k = np.hanning(taps + 2)[1:-1]
    return np.convolve(y, k / k.sum(), "same")


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, _n(seconds))


def mix(*parts):
    """Sums (start seconds, samples) pairs into one buffer."""
    end = max(_n(start) + len(y) for start, y in parts)
    out = np.zeros(end)
    for start, y in parts:
        s = _n(start)
        out[s:s + len(y)] += y
    return out


def knock(freq, seconds, body_rate, click, seed):
    """A soft wooden knock: a triangle that drops in pitch, and a short tick of noise."""
    n = _n(seconds)
    body = glide(freq * 1.6, freq, seconds, curve=0.25) * decay(n, body_rate)
    tick = lowpass(noise(seconds, seed), 5) * decay(n, 180) * click
    return body + tick


# ---------------------------------------------------------------- blocks
def drop_square():
    """A block let go: a short plucked blip that slips downwards."""
    n = _n(0.09)
    return glide(mu.freq(mu.midi("G5")), mu.freq(mu.midi("D5")), 0.09, "square", duty=0.25, curve=0.5) * \
        decay(n, 30) * 0.6


def drop_ramp():
    """The same for a ramp, higher and thinner."""
    n = _n(0.08)
    return glide(mu.freq(mu.midi("D6")), mu.freq(mu.midi("A5")), 0.08, "square", duty=0.125, curve=0.5) * \
        decay(n, 34) * 0.6


def land_square():
    return knock(mu.freq(mu.midi("A3")), 0.14, 32, 0.5, 11)


def land_ramp():
    return knock(mu.freq(mu.midi("E4")), 0.10, 42, 0.35, 12)


def refused():
    """The ninth block: two low, muffled buzzes, a gentle "no"."""
    parts = []
    for i, m in enumerate(("D3", "C#3")):
        n = _n(0.07)
        y = mu.square(mu.freq(mu.midi(m)), n, duty=0.5) * mu.adsr(n, 0.003, 0.05, 0.5, 0.02, _n(0.055))
        parts.append((i * 0.09, lowpass(y, 9)))
    return mix(*parts)


# ---------------------------------------------------------------- the heroine
def speed_step():
    """One quick footstep on a speed tile: a bright tick with a little rise."""
    n = _n(0.05)
    tick = lowpass(noise(0.05, 21), 3) * decay(n, 120) * 0.5
    chirp = glide(900, 1400, 0.05) * decay(n, 70) * 0.5
    return tick + chirp


def fail_bump():
    """Into a wall or a block: a dull thud and a low slide down."""
    n = _n(0.34)
    thud = glide(140, 55, 0.34, curve=0.4) * decay(n, 11)
    hit = lowpass(noise(0.34, 31), 13) * decay(n, 60) * 0.8
    return thud + hit


def fail_crush():
    """Pressed flat by a block, a meteor or a rock: a heavy squash, lower and longer."""
    n = _n(0.40)
    squash = glide(220, 45, 0.40, "square", duty=0.5, curve=0.6) * decay(n, 9) * 0.5
    body = lowpass(noise(0.40, 41), 21) * decay(n, 18) * 1.2
    return lowpass(squash, 5) + body


def fail_fall():
    """Off the bottom of the screen: three notes falling away."""
    parts = []
    for i, m in enumerate(("E5", "C5", "A4")):
        parts.append((i * 0.11, mu.note("triangle", mu.midi(m), 0.09, 0.8, d=0.09, s=0.5, r=0.06, vibrato=0.01)))
    tail = glide(mu.freq(mu.midi("A4")), mu.freq(mu.midi("A3")), 0.16, curve=0.7) * decay(_n(0.16), 14) * 0.6
    parts.append((0.33, tail))
    return mix(*parts)


def fail_trip():
    """Tripped over a stone: a light knock, then a short tumble down."""
    knock_part = knock(mu.freq(mu.midi("C4")), 0.09, 40, 0.6, 51)
    tumble = glide(mu.freq(mu.midi("G4")), mu.freq(mu.midi("G3")), 0.2, curve=0.5) * decay(_n(0.2), 12) * 0.7
    return mix((0.0, knock_part), (0.07, tumble))


# ---------------------------------------------------------------- the stage
def centre_sign():
    """A rising two-note chime."""
    return mix((0.0, mu.bell(mu.midi("E6"), 0.22, 0.6)), (0.11, mu.bell(mu.midi("A6"), 0.30, 0.7)))


def stage_clear():
    """A short fanfare: a quick rising run and a held chord with a bell on top."""
    parts = []
    for i, m in enumerate(("C5", "E5", "G5")):
        parts.append((i * 0.08, mu.note("square", mu.midi(m), 0.07, 0.35, duty=0.25, d=0.08, s=0.5, r=0.05)))
    for m in ("C5", "E5", "G5"):
        parts.append((0.26, mu.note("square", mu.midi(m), 0.36, 0.22, duty=0.25, d=0.25, s=0.5, r=0.18,
                                    vibrato=0.004)))
    parts.append((0.26, mu.note("triangle", mu.midi("C4"), 0.36, 0.5, d=0.3, s=0.6, r=0.18)))
    parts.append((0.26, mu.bell(mu.midi("C7"), 0.55, 0.25)))
    return mix(*parts)


def switch_pressed():
    """A click and a short low rumble."""
    n = _n(0.26)
    click = np.zeros(n)
    c = _n(0.012)
    click[:c] = noise(0.012, 61)[:c] * np.linspace(1, 0, c)
    t = _t(n)
    rumble = lowpass(mu.square(70, n, duty=0.5), 15) * (0.6 + 0.4 * np.sin(2 * np.pi * 18 * t))
    rumble *= np.minimum(1, t / 0.03) * np.exp(-t * 9) * 0.7
    tone = mu.note("square", mu.midi("G4"), 0.03, 0.25, duty=0.125, d=0.03, s=0.2, r=0.02)
    return mix((0.0, click * 0.8), (0.0, tone), (0.015, rumble))


def rock_rolls():
    """A rock starts to roll: a rumble that grows."""
    n = _n(0.40)
    t = _t(n)
    grow = np.minimum(1, t / 0.3) ** 1.5 * np.minimum(1, (0.40 - t) / 0.06)
    rumble = lowpass(noise(0.40, 71), 41) * 3.0
    wobble = lowpass(mu.square(48, n, duty=0.5), 21) * (0.7 + 0.3 * np.sin(2 * np.pi * 11 * t)) * 0.6
    return (rumble + wobble) * grow


def meteor_falls():
    """A whistle that falls in pitch, with a soft hiss."""
    n = _n(0.40)
    t = _t(n)
    whistle = glide(1900, 520, 0.40, curve=0.8) * np.minimum(1, t / 0.05) * np.minimum(1, (0.40 - t) / 0.08)
    hiss = lowpass(noise(0.40, 81), 3) * 0.12 * np.minimum(1, t / 0.2)
    return whistle * 0.8 + hiss


def trap_springs():
    """A trap snaps shut: a sharp click and a short metal clang."""
    n = _n(0.22)
    snap = noise(0.22, 91) * decay(n, 260) * 0.8
    clang = (mu.square(660, n, duty=0.3) * 0.5 + mu.square(1013, n, duty=0.3) * 0.35) * decay(n, 22)
    return snap + lowpass(clang, 3)


def ground_gives_way():
    """Fake ground crumbles: a few soft crackles over a falling rustle."""
    n = _n(0.36)
    t = _t(n)
    rustle = lowpass(noise(0.36, 101), 9) * np.minimum(1, t / 0.02) * np.exp(-t * 7) * 0.7
    parts = [(0.0, rustle)]
    for i, (at, f) in enumerate(((0.0, 300), (0.07, 240), (0.15, 190), (0.24, 150))):
        parts.append((at, knock(f, 0.08, 55, 0.6, 110 + i) * 0.6))
    return mix(*parts)


# ---------------------------------------------------------------- menus
def menu_move():
    """A quiet tick."""
    n = _n(0.04)
    return glide(1320, 1180, 0.04) * decay(n, 110)


def menu_choose():
    """A clear tock: two quick notes upward."""
    return mix((0.0, mu.note("square", mu.midi("G5"), 0.04, 0.6, duty=0.25, d=0.05, s=0.4, r=0.03)),
               (0.05, mu.note("square", mu.midi("C6"), 0.06, 0.6, duty=0.25, d=0.06, s=0.4, r=0.05)))


CUES = {
    "drop_square": drop_square, "drop_ramp": drop_ramp,
    "land_square": land_square, "land_ramp": land_ramp,
    "refused": refused, "speed_step": speed_step,
    "fail_bump": fail_bump, "fail_crush": fail_crush, "fail_fall": fail_fall, "fail_trip": fail_trip,
    "centre_sign": centre_sign, "stage_clear": stage_clear, "switch": switch_pressed,
    "rock_rolls": rock_rolls, "meteor_falls": meteor_falls, "trap_springs": trap_springs,
    "ground_gives_way": ground_gives_way, "menu_move": menu_move, "menu_choose": menu_choose,
}


def finish(y, peak_db=-3.0):
    """Peak-normalised; a 1 ms fade in and 8 ms out so nothing clicks."""
    y = np.asarray(y, float)
    y = y - y.mean()
    a, r = _n(0.001), _n(0.008)
    y[:a] *= np.linspace(0, 1, a)
    y[-r:] *= np.linspace(1, 0, r)
    return y * (10 ** (peak_db / 20) / np.abs(y).max())


def build(out):
    for name, make in CUES.items():
        mu.write_mp3(finish(make()), f"{out}/se/cue/{name}.mp3", 128)
