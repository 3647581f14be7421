# SPDX-License-Identifier: MIT
"""A small synthesiser and the game's pieces of music.

Square (band-limited with polyBLEP), triangle and noise voices with an ADSR
envelope each, a little delayed vibrato on the lead. Music is written in bars;
notes that ring past the end of a loop wrap to its start, so the loop is
seamless, and both ends of a loop meet at zero.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C#5' -> MIDI number."""
    n = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------- voices
def _phase(f, n, vibrato=0.0, vib_delay=0.15, vib_rate=5.5):
    t = np.arange(n) / SR
    inst = np.full(n, f, float)
    if vibrato:
        ramp = np.clip((t - vib_delay) / 0.2, 0, 1)
        inst = f * (1 + vibrato * ramp * np.sin(2 * np.pi * vib_rate * t))
    return np.cumsum(inst) / SR % 1.0, inst / SR


def _blep(t, dt):
    out = np.zeros_like(t)
    a = t < dt
    x = t[a] / dt[a]
    out[a] = x + x - x * x - 1
    b = t > 1 - dt
    x = (t[b] - 1) / dt[b]
    out[b] = x * x + x + x + 1
    return out


def square(f, n, duty=0.5, vibrato=0.0):
    ph, dt = _phase(f, n, vibrato)
    y = np.where(ph < duty, 1.0, -1.0)
    y += _blep(ph, dt)
    y -= _blep((ph - duty) % 1.0, dt)
    return y - (2 * duty - 1)


def triangle(f, n, vibrato=0.0):
    ph, _ = _phase(f, n, vibrato)
    return 4 * np.abs(ph - 0.5) - 1


def noise(n, rng):
    return rng.uniform(-1, 1, n)


def adsr(n, a, d, s, r, gate):
    """Envelope over n samples: attack, decay to sustain level s while the
    gate (samples) is open, then release."""
    t = np.arange(n)
    a, d, r = max(1, int(a * SR)), max(1, int(d * SR)), max(1, int(r * SR))
    env = np.where(t < a, t / a, s + (1 - s) * np.exp(-(t - a) / d))
    at_gate = env[min(gate, n - 1)] if gate < n else env[-1]
    rel = at_gate * np.exp(-(t - gate) / (r / 4.6))
    return np.where(t < gate, env, rel)


def note(kind, m, seconds, vol, a=0.005, d=0.12, s=0.6, r=0.08, duty=0.5, vibrato=0.0):
    gate = int(seconds * SR)
    n = gate + int(r * SR)
    f = freq(m)
    if kind == "square":
        y = square(f, n, duty, vibrato)
    elif kind == "triangle":
        y = triangle(f, n, vibrato)
    else:
        raise ValueError(kind)
    return y * adsr(n, a, d, s, r, gate) * vol


def bell(m, seconds, vol):
    """A bell from two triangle partials and a fading inharmonic shimmer."""
    n = int(seconds * SR)
    t = np.arange(n) / SR
    f = freq(m)
    ph_mod = np.cumsum(np.full(n, f * 3.5)) / SR
    index = 2.0 * np.exp(-t * 5)
    ph = (np.cumsum(np.full(n, f)) / SR + index * np.sin(2 * np.pi * ph_mod) / (2 * np.pi)) % 1.0
    body = 4 * np.abs(ph - 0.5) - 1
    over = triangle(f * 2.0, n) * 0.3 * np.exp(-t * 6)
    env = np.minimum(1, t / 0.003) * np.exp(-t * 2.2)
    return (body + over) * env * vol


def kick(vol):
    n = int(0.16 * SR)
    t = np.arange(n) / SR
    f = 45 + 110 * np.exp(-t * 30)
    ph = np.cumsum(f) / SR % 1.0
    return (4 * np.abs(ph - 0.5) - 1) * np.exp(-t * 22) * vol


def snare(vol, rng):
    n = int(0.14 * SR)
    t = np.arange(n) / SR
    y = noise(n, rng)
    y = y - np.convolve(y, np.ones(6) / 6, "same") * 0.7   # a little brighter
    body = triangle(190, n) * np.exp(-t * 40) * 0.5
    return (y * np.exp(-t * 28) + body) * vol


def hat(vol, rng, length=0.035):
    n = int(length * SR)
    t = np.arange(n) / SR
    y = noise(n, rng)
    y = y - np.convolve(y, np.ones(3) / 3, "same")          # keep the hiss
    return y * np.exp(-t / (length / 4)) * vol


# ---------------------------------------------------------------- arranging
class Loop:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.bar = self.beat * beats_per_bar
        self.length = int(round(bars * self.bar * SR))
        self.buf = np.zeros(self.length + 4 * SR)

    def at(self, eighths):
        return int(round(eighths * self.beat / 2 * SR))

    def add(self, start, samples):
        start %= self.length
        self.buf[start:start + len(samples)] += samples

    def finish(self):
        """Folds the ringing tail onto the start, smooths, ends at zero."""
        L = self.length
        y = self.buf[:L].copy()
        tail = self.buf[L:]
        y[:len(tail)] += tail[:L]
        # gentle circular low-pass so squares are not harsh
        k = np.array([1, 2, 3, 2, 1], float)
        k /= k.sum()
        y = np.convolve(np.concatenate([y[-2:], y, y[:2]]), k, "valid")
        return y


def parse_line(text):
    """'E5:2 G5:1 r:2' -> [(midi or None, eighths)]"""
    out = []
    for tok in text.split():
        name, dur = tok.split(":")
        out.append((None if name == "r" else midi(name), float(dur)))
    return out


CHORDS = {
    "C": ["C", "E", "G"], "G": ["G", "B", "D"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"],
    "Em": ["E", "G", "B"], "Dm": ["D", "F", "A"], "E": ["E", "G#", "B"], "D": ["D", "F#", "A"],
}


def chord_notes(name, octave):
    root = midi(CHORDS[name][0] + str(octave))
    out = []
    for pc in CHORDS[name]:
        m = midi(pc + str(octave))
        while m < root:
            m += 12
        out.append(m)
    return out


def melody(loop, lines, kind, vol, **kw):
    pos = 0.0
    for line in lines:
        notes = parse_line(line)
        assert sum(d for _, d in notes) == 8, line  # one bar of eighths
        for m, dur in notes:
            if m is not None:
                secs = dur * loop.beat / 2 * 0.92
                loop.add(loop.at(pos), note(kind, m, secs, vol, **kw))
            pos += dur
    return pos


# ---------------------------------------------------------------- pieces
V5_CHORDS = ["C", "G", "Am", "F", "C", "G", "F/G", "C",
             "C", "G", "Am", "Em", "F", "C", "Dm/G", "C",
             "F", "G", "Em", "Am", "F", "G", "Dm", "G"]
V5_MELODY = [
    "G4:1 C5:1 E5:2 D5:1 E5:1 G5:2", "F5:1 E5:1 D5:2 B4:2 G4:2",
    "A4:1 C5:1 E5:2 D5:1 C5:1 A4:2", "C5:2 A4:1 C5:1 F5:4",
    "G4:1 C5:1 E5:2 D5:1 E5:1 G5:2", "A5:1 G5:1 F5:1 E5:1 D5:2 B4:2",
    "A4:1 C5:1 F5:2 G5:1 F5:1 D5:2", "C5:6 r:2",
    "E5:1 G5:1 C6:2 B5:1 C6:1 G5:2", "D6:2 B5:1 G5:1 D5:2 G5:2",
    "C6:1 B5:1 A5:2 E5:2 A5:2", "B5:1 A5:1 G5:2 E5:2 B4:2",
    "A4:1 C5:1 F5:2 A5:2 F5:2", "G5:1 E5:1 C5:2 E5:1 G5:1 C6:2",
    "D5:1 F5:1 A5:2 G5:1 F5:1 D5:1 B4:1", "C5:2 E5:1 G5:1 C6:2 r:2",
    "A5:3 G5:1 F5:2 C5:2", "D5:3 E5:1 F5:2 G5:2",
    "B5:3 A5:1 G5:2 E5:2", "A5:4 E5:2 C5:2",
    "F5:2 A5:2 C6:3 A5:1", "B5:2 G5:2 D5:3 B4:1",
    "A5:2 F5:2 D5:2 F5:2", "G5:2 F5:1 E5:1 D5:2 B4:1 r:1",
]


def _halves(chord):
    parts = chord.split("/")
    return parts if len(parts) == 2 else [chord, chord]


def v5():
    """Stages 0-3: bright and bouncy, C major, 132 BPM, 24 bars."""
    loop = Loop(132, 24)
    rng = np.random.default_rng(5)
    melody(loop, V5_MELODY, "square", 0.20, duty=0.25, vibrato=0.004, d=0.15, s=0.55)
    # echo of the lead, an eighth late and quiet, for space
    echo = Loop(132, 24)
    melody(echo, V5_MELODY, "square", 0.06, duty=0.125, d=0.1, s=0.4)
    e = echo.finish()
    loop_shift = loop.at(1.5)
    for bar, chord in enumerate(V5_CHORDS):
        for half, name in enumerate(_halves(chord)):
            base = bar * 8 + half * 4
            low = chord_notes(name, 2)
            # bass on quarter notes: root and fifth, the root an octave up in the
            # second half of the bar for a bounce
            for i, m in enumerate((low[0] + 12 * half, low[2])):
                loop.add(loop.at(base + i * 2), note("triangle", m, loop.beat * 0.85, 0.42, d=0.2, s=0.7, r=0.05))
            # off-beat chord stabs
            for off in (1, 3):
                for m in chord_notes(name, 4):
                    loop.add(loop.at(base + off), note("square", m, loop.beat * 0.3, 0.045,
                                                       duty=0.125, d=0.06, s=0.2, r=0.04))
        # section B: a quiet sparkle arpeggio in sixteenths
        if bar >= 16:
            notes = chord_notes(_halves(chord)[0], 5)
            for i in range(16):
                m = notes[i % 3] + (12 if (i // 3) % 2 else 0)
                loop.add(loop.at(bar * 8 + i / 2), note("triangle", m, loop.beat / 4, 0.05, d=0.05, s=0.1))
        # drums
        for beat in range(4):
            pos = bar * 8 + beat * 2
            if beat in (0, 2):
                loop.add(loop.at(pos), kick(0.5))
            else:
                loop.add(loop.at(pos), snare(0.16, rng))
            loop.add(loop.at(pos + 1), hat(0.07, rng))
            loop.add(loop.at(pos), hat(0.04, rng))
    y = loop.finish()
    y += np.roll(e, loop_shift)
    return y


N43_CHORDS = ["Am", "F", "G", "Em", "Am", "F", "Dm", "E",
              "Am", "F", "G", "Em", "Am", "F", "Dm", "E",
              "Dm", "Am", "Dm", "E", "F", "G", "Am", "E"]
N43_MELODY = [
    "E5:3 D5:1 C5:2 B4:1 C5:1", "A4:4 C5:2 F5:2",
    "D5:3 C5:1 B4:2 G4:2", "E5:6 r:2",
    "E5:1 E5:1 A5:2 G5:1 E5:1 C5:2", "F5:2 E5:1 D5:1 C5:2 A4:2",
    "D5:2 F5:2 A5:2 G5:1 F5:1", "E5:2 G#5:2 B5:2 G#5:1 E5:1",
    "A5:3 G5:1 E5:2 D5:1 E5:1", "C6:4 A5:2 F5:2",
    "B5:3 A5:1 G5:2 D5:2", "E5:2 G5:2 B5:2 E6:2",
    "C6:1 B5:1 A5:2 E5:2 A5:2", "F5:1 G5:1 A5:2 C6:2 A5:2",
    "D6:2 C6:1 A5:1 F5:2 D5:2", "E5:2 G#5:1 B5:1 E6:4",
    "F5:2 A5:2 D6:3 C6:1", "C6:2 A5:2 E5:4",
    "D5:1 F5:1 A5:1 D6:1 C6:2 A5:2", "B5:2 G#5:2 E5:4",
    "A5:3 G5:1 F5:2 E5:2", "D5:3 E5:1 F5:2 G5:2",
    "A5:2 E5:2 C5:2 E5:2", "G#5:2 B5:2 D6:2 B5:1 G#5:1",
]


def n43():
    """Stages 4-8: A minor, 150 BPM, tenser, with a driving bass, 24 bars."""
    loop = Loop(150, 24)
    rng = np.random.default_rng(43)
    melody(loop, N43_MELODY, "square", 0.17, duty=0.5, vibrato=0.006, d=0.2, s=0.6)
    for bar, name in enumerate(N43_CHORDS):
        root = chord_notes(name, 2)[0]
        # driving eighths: root, root, octave, root ...
        for i in range(8):
            m = root + (12 if i in (2, 6) else 0)
            loop.add(loop.at(bar * 8 + i), note("triangle", m, loop.beat * 0.45, 0.40, d=0.08, s=0.6, r=0.03))
            loop.add(loop.at(bar * 8 + i), note("square", m, loop.beat * 0.3, 0.05, duty=0.125, d=0.05, s=0.3, r=0.02))
        # sixteenth arpeggio, low in the mix
        notes = chord_notes(name, 4)
        order = [0, 1, 2, 1]
        for i in range(16):
            m = notes[order[i % 4]] + (12 if i >= 8 and bar >= 16 else 0)
            loop.add(loop.at(bar * 8 + i / 2), note("square", m, loop.beat / 4 * 0.7, 0.035,
                                                    duty=0.25, d=0.04, s=0.2, r=0.02))
        for beat in range(4):
            pos = bar * 8 + beat * 2
            loop.add(loop.at(pos), kick(0.5))
            if beat in (1, 3):
                loop.add(loop.at(pos), snare(0.18, rng))
            for s16 in range(4):
                loop.add(loop.at(pos + s16 / 2), hat(0.06 if s16 % 2 == 0 else 0.035, rng))
    return loop.finish()


TITLE_CHORDS = ["G", "Em", "C", "D", "G", "Em", "Am", "D"]
TITLE_MELODY = [
    "B4:2 D5:2 G5:3 F#5:1", "E5:4 D5:2 B4:2",
    "C5:2 E5:2 G5:2 E5:2", "F#5:4 A5:2 F#5:2",
    "G5:2 B5:2 D6:3 B5:1", "G5:4 E5:2 B4:2",
    "A4:2 C5:2 E5:2 A5:2", "F#5:3 E5:1 D5:4",
]


def title_theme():
    """The title: calm sunlight through leaves, G major, 100 BPM, 8 bars.
    A triangle lead with a quiet bell a bar apart, rolling broken chords, no drums."""
    loop = Loop(100, 8)
    melody(loop, TITLE_MELODY, "triangle", 0.30, vibrato=0.005, d=0.3, s=0.6, r=0.12)
    for bar, name in enumerate(TITLE_CHORDS):
        root = chord_notes(name, 2)[0]
        loop.add(loop.at(bar * 8), note("triangle", root, loop.beat * 3.6, 0.36, a=0.01, d=0.6, s=0.5, r=0.2))
        loop.add(loop.at(bar * 8 + 4), note("triangle", root + 7, loop.beat * 1.6, 0.22, a=0.01, d=0.4, s=0.5,
                                            r=0.15))
        notes = chord_notes(name, 4)
        for i, order in enumerate((0, 1, 2, 1, 0, 1, 2, 1)):
            loop.add(loop.at(bar * 8 + i), note("square", notes[order], loop.beat * 0.4, 0.035, duty=0.125,
                                                d=0.08, s=0.2, r=0.08))
        if bar % 2 == 0:
            loop.add(loop.at(bar * 8), bell(chord_notes(name, 6)[0], 1.6, 0.05))
    return loop.finish()


GAME_OVER_CHORDS = ["Am", "F", "Dm", "E"]
GAME_OVER_MELODY = ["E5:3 D5:1 C5:4", "A4:3 C5:1 F5:4", "D5:2 F5:2 A5:2 F5:2", "E5:4 G#4:4"]


def game_over():
    """The game over screen: slow and gentle rather than gloomy, A minor,
    76 BPM, 4 bars: she sits down for a moment before trying again."""
    loop = Loop(76, 4)
    melody(loop, GAME_OVER_MELODY, "triangle", 0.30, vibrato=0.006, d=0.4, s=0.5, r=0.2)
    for bar, name in enumerate(GAME_OVER_CHORDS):
        root = chord_notes(name, 2)[0]
        loop.add(loop.at(bar * 8), note("triangle", root, loop.beat * 3.8, 0.36, a=0.02, d=0.8, s=0.5, r=0.3))
        for i, m in enumerate(chord_notes(name, 4)):
            loop.add(loop.at(bar * 8 + 2 * i + 1), note("square", m, loop.beat * 1.2, 0.03, duty=0.125,
                                                        a=0.01, d=0.3, s=0.3, r=0.2))
    return loop.finish()


def jingle():
    """The team logo: a rising arpeggio and a bell chord, 3 seconds."""
    total = int(3.0 * SR)
    y = np.zeros(total + SR)
    arp = ["C5", "E5", "G5", "C6", "E6", "G6"]
    for i, name in enumerate(arp):
        start = int(i * 0.075 * SR)
        seg = note("square", midi(name), 0.09, 0.16, duty=0.25, d=0.08, s=0.3, r=0.12)
        y[start:start + len(seg)] += seg
        echo = start + int(0.11 * SR)
        y[echo:echo + len(seg)] += seg * 0.35
    start = int(0.52 * SR)
    for name in ["C6", "E6", "G6", "C7"]:
        seg = bell(midi(name), 2.4, 0.16)
        y[start:start + len(seg)] += seg
    pad = note("triangle", midi("C4"), 1.8, 0.22, a=0.02, d=0.8, s=0.4, r=0.6)
    y[start:start + len(pad)] += pad
    pad = note("triangle", midi("G4"), 1.8, 0.12, a=0.02, d=0.8, s=0.4, r=0.6)
    y[start:start + len(pad)] += pad
    y = y[:total]
    # fade the last half second to silence
    fade = int(0.5 * SR)
    y[-fade:] *= np.linspace(1, 0, fade) ** 2
    return y


# ---------------------------------------------------------------- output
def master(y, peak_db=-4.5, edge_ms=5.0):
    y = y - y.mean()
    n = int(edge_ms / 1000 * SR)
    ramp = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n))
    y[:n] *= ramp
    y[-n:] *= ramp[::-1]
    y[0] = y[-1] = 0.0
    return y * (10 ** (peak_db / 20) / np.abs(y).max())


def write_mp3(y, path, bitrate):
    pcm = np.round(np.clip(y, -1, 1) * 32767).astype("<i2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "in.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(bitrate),
                        "-q", "2", wav_path, path], check=True)


def build(out):
    write_mp3(master(jingle()), f"{out}/se/team_logo.mp3", 128)
    write_mp3(master(v5()), f"{out}/se/v5.mp3", 96)
    write_mp3(master(n43()), f"{out}/se/n43.mp3", 96)
    write_mp3(master(title_theme()), f"{out}/se/title.mp3", 96)
    write_mp3(master(game_over()), f"{out}/se/game_over.mp3", 96)
