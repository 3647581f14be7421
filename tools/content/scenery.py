# SPDX-License-Identifier: MIT
"""Large scenery: the parallax layers and the full-screen backgrounds.

Everything is drawn on a wrapped x coordinate (period 1280) so each layer's
right edge runs on into its left edge. Gradients are banded with ordered
dithering instead of blurred.
"""
import math

import numpy as np

import pixmap as pm
from palette import colour

W, H = 1280, 480

BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0 + 1 / 32


def _threshold(h, w, x0=0, y0=0):
    ys = (np.arange(h) + y0) % 4
    xs = (np.arange(w) + x0) % 4
    return BAYER[ys[:, None], xs[None, :]]


def ramp_fill(value, names):
    """value in [0, 1] per pixel -> colours of the ramp, dithered between
    neighbouring shades."""
    h, w = value.shape
    n = len(names) - 1
    v = np.clip(value, 0, 1) * n
    lo = np.floor(v).astype(int)
    frac = v - lo
    idx = np.where(frac > _threshold(h, w), lo + 1, lo)
    idx = np.clip(idx, 0, n)
    cols = np.array([colour(c) for c in names], np.uint8)
    out = np.zeros((h, w, 4), np.uint8)
    out[:, :, :3] = cols[idx]
    out[:, :, 3] = 255
    return out


def _xdist(xs, cx, period=W):
    d = (xs - cx) % period
    return np.minimum(d, period - d)


def _paint(img, mask, name):
    img[mask, :3] = colour(name)
    img[mask, 3] = 255


def blob(img, cx, cy, r, shades, seed, period=W, rim=True):
    """A leaf cluster: a bumpy disc lit from the upper left. shades run dark
    to light (at least 3)."""
    rng = np.random.default_rng(seed)
    h, w = img.shape[:2]
    y0, y1 = max(0, int(cy - r - 3)), min(h, int(cy + r + 4))
    if y0 >= y1:
        return
    ys = np.arange(y0, y1)[:, None]
    xs = np.arange(w)[None, :]
    dx = ((xs - cx + period / 2) % period) - period / 2
    dy = ys - cy
    ang = np.arctan2(dy, dx)
    # scalloped rim: a ring of leafy lobes at random angles
    bump = np.full(ang.shape, 0.80)
    for _ in range(9):
        a0 = rng.uniform(-math.pi, math.pi)
        width = rng.uniform(0.35, 0.7)
        da = (ang - a0 + math.pi) % (2 * math.pi) - math.pi
        bump = np.maximum(bump, 0.80 + rng.uniform(0.12, 0.24) * np.sqrt(np.clip(1 - (da / width) ** 2, 0, 1)))
    d = np.hypot(dx, dy) / (r * bump)
    inside = d <= 1.0
    if not inside.any():
        return
    # Light from the upper left.
    lit = np.hypot(dx + r * 0.45, dy + r * 0.45) / (r * 1.45)
    n = len(shades)
    value = 1 - np.clip(lit, 0, 1)
    # leafy speckle
    hsh = ((xs * 73 + ys * 151 + seed * 29) % 97) / 97.0
    value = value + (hsh - 0.5) * 0.25
    tile = ramp_fill(value, shades)
    region = img[y0:y1]
    region[inside] = tile[inside]
    if rim:
        edge = inside & (d > 0.9) & ((dx > 0) | (dy > 0))
        region[edge, :3] = colour(shades[0])
        region[edge, 3] = 255
    img[y0:y1] = region


def trunk(img, cx, top, bottom, width, shades, period=W):
    """A vertical trunk, lit on its left side, slightly wider at the foot."""
    h, w = img.shape[:2]
    for y in range(max(0, top), min(h, bottom)):
        t = (y - top) / max(1, bottom - top)
        half = width / 2 * (1 + 0.5 * max(0, t - 0.8) / 0.2)
        for x in range(int(cx - half - 1), int(cx + half + 2)):
            u = (x - cx) / max(1.0, half)
            if abs(u) > 1:
                continue
            xx = x % period
            if xx >= w:
                continue
            name = shades[2] if u < -0.45 else shades[1] if u < 0.55 else shades[0]
            if (y * 7 + x * 3) % 19 == 0:
                name = shades[0]
            img[y, xx, :3] = colour(name)
            img[y, xx, 3] = 255


def shafts(img, seed, strength=1.0, names=("sun2", "sun3")):
    """Soft diagonal sunbeams from the upper left, dithered over what is there."""
    rng = np.random.default_rng(seed)
    h, w = img.shape[:2]
    ys = np.arange(h)[:, None]
    xs = np.arange(w)[None, :]
    u = (xs - ys * 0.55) % W
    glow = np.zeros((h, w))
    for _ in range(7):
        c = rng.uniform(0, W)
        width = rng.uniform(18, 60)
        d = _xdist(u, c)
        glow += np.clip(1 - d / width, 0, 1) * rng.uniform(0.5, 1.0)
    glow *= strength * np.clip(1.1 - ys / h, 0.2, 1)
    thr = _threshold(h, w)
    strong = glow > 0.55 + thr * 0.5
    weak = (glow > 0.15 + thr * 0.6) & ~strong
    _paint(img, weak & (img[:, :, 3] > 0), names[0])
    _paint(img, strong & (img[:, :, 3] > 0), names[1])


def _crown_line(seed, base, amp, period=W):
    rng = np.random.default_rng(seed)
    xs = np.arange(period)
    y = np.full(period, float(base))
    for k in (3, 5, 8, 13, 21, 34):
        y += amp / k ** 0.7 * np.sin(2 * math.pi * k * xs / period + rng.uniform(0, 6.28))
    # round tree tops
    for _ in range(24):
        c = rng.uniform(0, period)
        r = rng.uniform(20, 46)
        d = _xdist(xs, c, period)
        bump = np.where(d < r, np.sqrt(np.maximum(0, r * r - d * d)), 0)
        y = np.minimum(y, base + amp * 0.3 - bump * 0.9)
    return y


def far_layer():
    """Sky and light: opaque."""
    ys = np.arange(H)[:, None] * np.ones((1, W))
    img = ramp_fill(ys / 300.0, ["sky2", "sky2", "sky3", "cream1", "sun3"])
    # distant hazy trees, two bands
    for seed, base, amp, names in ((3, 250, 60, ["sky3", "leaf4"]), (4, 320, 50, ["leaf4", "leaf3"])):
        line = _crown_line(seed, base, amp)
        mask = np.arange(H)[:, None] >= line[None, :]
        depth = np.clip((np.arange(H)[:, None] - line[None, :]) / 120.0, 0, 1)
        band = ramp_fill(depth, names)
        img[mask] = band[mask]
    shafts(img, 21, 1.0)
    return img


def back_layer(evening=False, seed=31):
    img = pm.blank(W, H)
    rng = np.random.default_rng(seed)
    if evening:
        # The last of the dusk glows low under the trees, never brighter than
        # its darkest pink where a stone or a rock can stand: the pale threats
        # of the evening must stand out against all of it.
        ys = np.arange(H)[:, None] * np.ones((1, W))
        img = ramp_fill(ys / 440.0, ["night1", "dusk0", "dusk0"])
        leaves = ["night0", "night1", "night2", "night3"]
        bark = ["night0", "night1", "night2"]
    else:
        # Far trees in the haze, pale leaves on sunlit pale bark, so the dark
        # threats of the day stand out against a trunk or a crown as well as
        # against the sky.
        leaves = ["leaf2", "leaf3", "leaf4", "leaf4"]
        bark = ["bark3", "bark4", "cream0"]
    # trunks
    for i in range(9):
        cx = (i * W / 9 + rng.uniform(-40, 40)) % W
        trunk(img, cx, 0, H, rng.uniform(22, 34), bark)
    # canopy: clusters along the top
    for i in range(34):
        cx = rng.uniform(0, W)
        cy = rng.uniform(-20, 110)
        blob(img, cx, cy, rng.uniform(38, 70), leaves, seed * 100 + i)
    # undergrowth along the bottom
    undergrowth = leaves[:3] + [leaves[2]] if evening else leaves
    for i in range(30):
        cx = rng.uniform(0, W)
        blob(img, cx, rng.uniform(420, 470), rng.uniform(26, 48), undergrowth, seed * 300 + i)
    if not evening:
        shafts(img, 22, 0.6)
    return img


def _accents(img, rng, n, y0, y1, kinds):
    """Berries and blue flowers dotted on the front bushes."""
    h, w = img.shape[:2]
    for _ in range(n):
        x = int(rng.uniform(0, W))
        y = int(rng.uniform(y0, y1))
        if img[y, x, 3] == 0:
            continue
        kind = kinds[int(rng.integers(0, len(kinds)))]
        if kind == "berry":
            for dx, dy, c in ((0, 0, "red2"), (1, 0, "red1"), (0, 1, "red1"), (1, 1, "red0"), (0, -1, "red3")):
                img[(y + dy) % h, (x + dx) % W, :3] = colour(c)
        elif kind == "flower":
            for dx, dy, c in ((0, -1, "sky1"), (-1, 0, "sky1"), (1, 0, "sky0"), (0, 1, "sky0"), (0, 0, "sun2")):
                img[(y + dy) % h, (x + dx) % W, :3] = colour(c)
                img[(y + dy) % h, (x + dx) % W, 3] = 255
        elif kind == "firefly":
            img[y, x, :3] = colour("sun2")
            img[y, (x + 1) % W, :3] = colour("sun1")


def front_layer(evening=False, seed=41):
    img = pm.blank(W, H)
    rng = np.random.default_rng(seed)
    if evening:
        leaves = ["night0", "night0", "night1", "night2"]
        rim = ["night1", "night2", "dusk0"]
    else:
        leaves = ["leaf0", "leaf0", "leaf1", "leaf2", "leaf3"]
        rim = leaves
    # canopy hanging from the top edge
    for i in range(40):
        cx = rng.uniform(0, W)
        blob(img, cx, rng.uniform(-35, 25), rng.uniform(26, 50), leaves, seed * 100 + i)
    # vines
    for i in range(10):
        x = int(rng.uniform(0, W))
        length = int(rng.uniform(40, 95))
        for y in range(0, length):
            xx = (x + int(2 * math.sin(y / 9.0 + i))) % W
            img[y, xx, :3] = colour(leaves[1])
            img[y, xx, 3] = 255
            if y % 7 == 3:
                for dx in (1, 2):
                    img[y, (xx + dx) % W, :3] = colour(rim[3] if len(rim) > 3 else rim[2])
                    img[y, (xx + dx) % W, 3] = 255
    # bushes along the bottom edge
    for i in range(44):
        cx = rng.uniform(0, W)
        blob(img, cx, rng.uniform(452, 490), rng.uniform(22, 40), leaves, seed * 300 + i)
    kinds = ["firefly"] if evening else ["berry", "flower", "flower"]
    _accents(img, rng, 260, 410, 478, kinds)
    _accents(img, rng, 90 if evening else 60, 0, 60, ["firefly"] if evening else ["berry"])
    if not evening:
        # A fringe of shaded leaves all along the top edge: a meteor waiting
        # above the screen glows against it, never against a patch of sky.
        fringe = np.random.default_rng(seed + 1)
        for i in range(40):
            cx = i * W / 40 + fringe.uniform(-6, 6)
            blob(img, cx, fringe.uniform(-19, -14), fringe.uniform(28, 34), ["leaf0", "leaf0", "leaf1", "leaf1"],
                 seed * 500 + i)
    if evening:
        # a few fireflies over the play area, tiny and sparse
        for _ in range(14):
            x, y = int(rng.uniform(0, W)), int(rng.uniform(120, 380))
            img[y, x, :3] = colour("sun2")
            img[y, x, 3] = 255
    return img


def compose(*layers, x=0):
    out = pm.blank(640, 480)
    for layer in layers:
        pm.over(out, layer[:, x:x + 640].copy(), 0, 0)
    return out
