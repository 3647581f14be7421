# SPDX-License-Identifier: MIT
"""Pixel maps and the small set of operations every picture is built with.

A pixel map is a list of equal-length strings, one character per pixel,
read through a legend. Pictures are numpy arrays of shape (h, w, 4), uint8.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import palette

# Shared legend: one letter per palette colour.
LEGEND = {
    ".": None,
    "o": "ink",
    "q": "red0", "r": "red1", "R": "red2", "h": "red3",
    "j": "skin0", "k": "skin1", "K": "skin2",
    "x": "bark0", "b": "bark1", "B": "bark2", "n": "bark3", "N": "bark4",
    "z": "leaf0", "g": "leaf1", "G": "leaf2", "l": "leaf3", "L": "leaf4",
    "u": "sun0", "y": "sun1", "Y": "sun2", "U": "sun3",
    "m": "stone0", "s": "stone1", "S": "stone2", "t": "stone3",
    "c": "cream0", "C": "cream1", "w": "cream2",
    "v": "sky0", "a": "sky1", "A": "sky2", "V": "sky3",
    "1": "night0", "2": "night1", "3": "night2", "4": "night3",
    "5": "dusk0", "6": "dusk1", "7": "dusk2",
}

FONT_ROUND = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf"
FONT_GOTHIC = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"


def blank(w, h):
    return np.zeros((h, w, 4), np.uint8)


def parse(rows, legend=None):
    table = dict(LEGEND)
    if legend:
        table.update(legend)
    h, w = len(rows), len(rows[0])
    out = blank(w, h)
    for y, row in enumerate(rows):
        assert len(row) == w, (y, row)
        for x, ch in enumerate(row):
            name = table[ch]
            if name is not None:
                out[y, x, :3] = palette.colour(name)
                out[y, x, 3] = 255
    return out


def fill(w, h, name):
    out = blank(w, h)
    out[:, :, :3] = palette.colour(name)
    out[:, :, 3] = 255
    return out


def outline(img, diagonal=False):
    """Adds a one-pixel rim around opaque pixels, in the darkest shade of the
    ramp of the pixel it touches."""
    a = img[:, :, 3] > 0
    out = img.copy()
    h, w = a.shape
    offsets = [(-1, 0), (0, -1), (1, 0), (0, 1)]
    if diagonal:
        offsets += [(-1, -1), (-1, 1), (1, -1), (1, 1)]
    cache = {}
    for dy, dx in offsets:
        src = np.zeros_like(a)
        ys = slice(max(0, -dy), h - max(0, dy))
        yd = slice(max(0, dy), h - max(0, -dy))
        xs = slice(max(0, -dx), w - max(0, dx))
        xd = slice(max(0, dx), w - max(0, -dx))
        src[yd, xd] = a[ys, xs]
        target = src & ~a & (out[:, :, 3] == 0)
        for y, x in zip(*np.nonzero(target)):
            c = tuple(int(v) for v in img[y - dy, x - dx, :3])
            if c not in cache:
                cache[c] = palette.outline_of(c)
            out[y, x, :3] = cache[c]
            out[y, x, 3] = 255
    return out


def over(dst, src, x, y):
    """Pastes src onto dst with its top-left at (x, y); opaque pixels win,
    partly transparent ones blend. Parts outside dst are cut off."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(W, x + w), min(H, y + h)
    if x0 >= x1 or y0 >= y1:
        return dst
    s = src[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.int32)
    d = dst[y0:y1, x0:x1].astype(np.int32)
    sa = s[:, :, 3:4]
    da = d[:, :, 3:4]
    outa = sa + da * (255 - sa) // 255
    rgb = np.where(outa > 0, (s[:, :, :3] * sa + d[:, :, :3] * da * (255 - sa) // 255) // np.maximum(outa, 1), 0)
    dst[y0:y1, x0:x1, :3] = rgb.astype(np.uint8)
    dst[y0:y1, x0:x1, 3] = outa[:, :, 0].astype(np.uint8)
    return dst


def shift(img, dx, dy):
    out = np.zeros_like(img)
    return over(out, img, dx, dy)


def shear(img, lean, pivot_row=None):
    """Leans a figure: every row moves right by lean * (distance above the
    pivot row) pixels, rounded; whole pixels keep it crisp."""
    h = img.shape[0]
    pivot = h - 1 if pivot_row is None else pivot_row
    out = np.zeros_like(img)
    for y in range(h):
        d = int(round(lean * (pivot - y)))
        out[y] = np.roll(img[y], d, axis=0)
        if d > 0:
            out[y, :d] = 0
        elif d < 0:
            out[y, d:] = 0
    return out


def rot90(img, turns):
    return np.ascontiguousarray(np.rot90(img, turns))


def mirror(img):
    return np.ascontiguousarray(img[:, ::-1])


def squash(img, height, width=None, anchor_bottom=True):
    """Nearest-neighbour resize of the opaque box of img, standing on the same
    bottom row and centred on the same column."""
    ys, xs = np.nonzero(img[:, :, 3])
    box = img[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    bh, bw = box.shape[:2]
    width = bw if width is None else width
    ry = (np.arange(height) * bh // height)
    rx = (np.arange(width) * bw // width)
    small = box[ry][:, rx]
    out = np.zeros_like(img)
    cx = (xs.min() + xs.max()) // 2
    x = cx - width // 2
    y = ys.max() + 1 - height if anchor_bottom else ys.min()
    return over(out, small, x, y)


def hstrip(cells):
    return np.concatenate(cells, axis=1)


def vstack(parts):
    return np.concatenate(parts, axis=0)


def snap(img):
    """Moves every colour to the nearest palette colour; alpha to 0 or 255
    unless keep_alpha."""
    pal = np.array(palette.all_colours(), np.int32)
    flat = img[:, :, :3].reshape(-1, 3).astype(np.int32)
    d = ((flat[:, None, :] - pal[None, :, :]) ** 2).sum(axis=2)
    out = img.copy()
    out[:, :, :3] = pal[d.argmin(axis=1)].reshape(img.shape[0], img.shape[1], 3)
    return out


def text_mask(text, font_path, size, spacing=0):
    """Text drawn without antialiasing; returns a bool mask cropped to ink
    (with the font's own line box kept for vertical placement)."""
    font = ImageFont.truetype(font_path, size)
    left, top, right, bottom = font.getbbox(text)
    w = right + 4 + spacing * len(text)
    h = bottom + 4
    im = Image.new("1", (w, h), 0)
    d = ImageDraw.Draw(im)
    d.fontmode = "1"
    if spacing == 0:
        d.text((2, 2), text, font=font, fill=1)
    else:
        x = 2
        for ch in text:
            d.text((x, 2), ch, font=font, fill=1)
            x += font.getbbox(ch)[2] + spacing
    m = np.array(im, bool)
    ys, xs = np.nonzero(m)
    return m[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def dilate(mask, r, round_corners=True):
    out = mask.copy()
    h, w = mask.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if round_corners and dx * dx + dy * dy > r * r + r:
                continue
            src = np.zeros_like(mask)
            src[max(0, dy):h - max(0, -dy), max(0, dx):w - max(0, -dx)] = \
                mask[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
            out |= src
    return out


def pad_mask(mask, p):
    return np.pad(mask, p)


def word(text, size, fills, edge="ink", edge_px=2, font=FONT_ROUND, shadow=None, spacing=0, bold=0):
    """A word as a sprite: fill colours as a vertical ramp (list of names,
    top to bottom), an ink edge of edge_px pixels, an optional drop shadow
    one pixel down-right in the shadow colour."""
    m = pad_mask(text_mask(text, font, size, spacing), edge_px + bold + 2)
    if bold:
        m = dilate(m, bold)
    ring = dilate(m, edge_px)
    h, w = m.shape
    out = blank(w, h)
    if shadow:
        sh = np.zeros_like(ring)
        sh[2:, 2:] = ring[:-2, :-2]
        out[sh] = palette.colour(shadow) + (255,)
    out[ring] = palette.colour(edge) + (255,)
    ys = np.nonzero(m.any(axis=1))[0]
    top, bottom = ys.min(), ys.max()
    for y in range(h):
        if not m[y].any():
            continue
        t = (y - top) / max(1, bottom - top)
        name = fills[min(len(fills) - 1, int(t * len(fills)))]
        row = m[y]
        out[y, row] = palette.colour(name) + (255,)
    ys, xs = np.nonzero(out[:, :, 3])
    return out[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def centred(canvas, sprite, cx=None, cy=None):
    H, W = canvas.shape[:2]
    h, w = sprite.shape[:2]
    cx = W // 2 if cx is None else cx
    cy = H // 2 if cy is None else cy
    return over(canvas, sprite, cx - w // 2, cy - h // 2)


def save(img, path, opaque=False):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if opaque:
        assert (img[:, :, 3] == 255).all(), path
        Image.fromarray(np.ascontiguousarray(img[:, :, :3]), "RGB").save(path, "PNG", compress_level=9)
    else:
        Image.fromarray(np.ascontiguousarray(img), "RGBA").save(path, "PNG", compress_level=9)


def scaled(img, k):
    return np.repeat(np.repeat(img, k, axis=0), k, axis=1)
