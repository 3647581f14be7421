# SPDX-License-Identifier: MIT
"""Team logo, title, menus, message box, digits and icons."""
import math

import numpy as np

import heroine
import objects
import pixmap as pm
import scenery as sc
from palette import colour

# ---------------------------------------------------------------- team logo
# The team is "Kodama" (a tree spirit). Each glyph is a list of strokes in
# the 60 x 120 cell of its word strip; a strip writes its glyph in six steps.
GLYPHS = {
    "leaf": [[(14, 66), (20, 56), (30, 50), (42, 48), (40, 58), (32, 66), (20, 69), (14, 66)],
             [(14, 66), (26, 59), (36, 53)]],
    "K": [[(22, 32), (21, 50), (20, 82)],
          [(42, 36), (32, 50), (23, 60)],
          [(26, 57), (34, 68), (44, 82)]],
    "o": [[(32, 53), (24, 56), (21, 66), (25, 77), (33, 78), (39, 70), (38, 58), (32, 53), (43, 55)]],
    "d": [[(35, 60), (27, 56), (20, 63), (20, 74), (27, 80), (35, 74)],
          [(38, 30), (37, 56), (36, 78), (42, 82)]],
    "a": [[(36, 60), (28, 55), (20, 62), (20, 74), (28, 79), (35, 72)],
          [(37, 56), (36, 74), (37, 80), (43, 82)]],
    "m": [[(14, 58), (14, 80)],
          [(14, 64), (18, 57), (24, 58), (26, 66), (26, 80)],
          [(26, 64), (30, 57), (36, 58), (38, 66), (38, 78), (44, 82)]],
}
# The word strips in the order of their file numbers 1..7.
WORD_GLYPHS = ["leaf", "K", "o", "d", "a", "m", "a"]


def _spline(points, steps=10):
    """Catmull-Rom through the points, sampled densely."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = (np.array(p, float) for p in pts[i - 1:i + 3])
        for s in range(steps):
            t = s / steps
            out.append(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                              + (-p0 + 3 * p1 - 3 * p2 + p3) * t ** 3))
    out.append(np.array(points[-1], float))
    return out


def _pen(mask, x, y, r):
    h, w = mask.shape
    for dy in range(-int(r) - 1, int(r) + 2):
        for dx in range(-int(r) - 1, int(r) + 2):
            if dx * dx + dy * dy <= r * r:
                xx, yy = int(round(x)) + dx, int(round(y)) + dy
                if 0 <= xx < w and 0 <= yy < h:
                    mask[yy, xx] = True


def _write(strokes, fraction, size=(60, 120), pen=2.2, scale=1.0, offset=(0, 0)):
    """Mask of the strokes written up to fraction of their total length."""
    paths = [_spline([(x * scale + offset[0], y * scale + offset[1]) for x, y in s]) for s in strokes]
    lengths = [sum(np.linalg.norm(p[i + 1] - p[i]) for i in range(len(p) - 1)) for p in paths]
    budget = fraction * sum(lengths)
    mask = np.zeros((size[1], size[0]), bool)
    for path, length in zip(paths, lengths):
        if budget <= 0:
            break
        done = 0.0
        _pen(mask, *path[0], pen)
        for a, b in zip(path, path[1:]):
            seg = np.linalg.norm(b - a)
            n = max(1, int(seg * 2))
            for k in range(1, n + 1):
                if done + seg * k / n > budget:
                    break
                p = a + (b - a) * k / n
                _pen(mask, p[0], p[1], pen)
            done += seg
            if done > budget:
                break
        budget -= length
    return mask


def _ink_sprite(mask, fill="leaf0", edge=None):
    img = pm.blank(mask.shape[1], mask.shape[0])
    if edge:
        ring = pm.dilate(mask, 1)
        img[ring, :3] = colour(edge)
        img[ring, 3] = 255
    img[mask, :3] = colour(fill)
    img[mask, 3] = 255
    return img


def _leaf_filled(scale=1.0, offset=(0, 0), size=(60, 120)):
    outline_mask = _write(GLYPHS["leaf"], 1.0, size, 2.0, scale, offset)
    # fill the inside of the closed leaf outline
    from PIL import Image, ImageDraw
    im = Image.new("1", size, 0)
    pts = [(p[0], p[1]) for p in _spline([(x * scale + offset[0], y * scale + offset[1])
                                          for x, y in GLYPHS["leaf"][0]])]
    ImageDraw.Draw(im).polygon(pts, fill=1)
    inside = np.array(im, bool) & ~outline_mask
    img = _ink_sprite(outline_mask, "leaf1")
    img[inside, :3] = colour("leaf3")
    img[inside, 3] = 255
    rib = _write(GLYPHS["leaf"][1:], 1.0, size, 0.8, scale, offset)
    img[rib & inside, :3] = colour("leaf2")
    return img


def word_strip(glyph):
    cells = []
    for k in range(6):
        if glyph == "leaf" and k == 5:
            cells.append(_leaf_filled())
            continue
        fraction = (k + 1) / (5 if glyph == "leaf" else 6)
        colour_name = "leaf1" if glyph == "leaf" else "leaf0"
        cells.append(_ink_sprite(_write(GLYPHS[glyph], min(1.0, fraction)), colour_name))
    return pm.hstrip(cells)


def _rounded_rect_mask(w, h, r):
    ys, xs = np.mgrid[0:h, 0:w]
    cx = np.clip(xs, r, w - 1 - r)
    cy = np.clip(ys, r, h - 1 - r)
    return (xs - cx) ** 2 + (ys - cy) ** 2 <= r * r


def logo_plate():
    """The plate the team name is written on: cream paper with a green rim."""
    w, h = 300, 170
    img = pm.blank(w, h)
    outer = _rounded_rect_mask(w, h, 26)
    inner = np.zeros_like(outer)
    inner[4:-4, 4:-4] = _rounded_rect_mask(w - 8, h - 8, 22)
    ring = np.zeros_like(outer)
    ring[8:-8, 8:-8] = _rounded_rect_mask(w - 16, h - 16, 18)
    img[outer, :3] = colour("leaf1")
    img[outer, 3] = 255
    img[inner, :3] = colour("leaf3")
    img[ring, :3] = colour("cream1")
    # soft paper grain
    ys, xs = np.nonzero(ring)
    sel = ((xs * 13 + ys * 7) % 29 == 0)
    img[ys[sel], xs[sel], :3] = colour("cream0")
    # a faint ruled line under the writing (screen y 236 -> plate y 81)
    img[82, 40:260, :3] = np.where(ring[82, 40:260, None], np.array(colour("cream0"), np.uint8), img[82, 40:260, :3])
    # little tagline
    tag = pm.word("GAMES", 14, ["leaf2"], edge="cream1", edge_px=0, font=pm.FONT_GOTHIC, spacing=3)
    pm.centred(img, tag, 150, 132)
    return img


def team_logo_big():
    """The ending's 320 x 320 team emblem: a round plate with the name. It
    sits in the upper part of the picture, clear of the title that scrolls
    up under it in the credits."""
    size, cx, cy, radius = 320, 160, 112, 104
    img = pm.blank(size, size)
    ys, xs = np.mgrid[0:size, 0:size]
    d = np.hypot(xs - cx + 0.5, ys - cy + 0.5)
    img[d <= radius, :3] = colour("leaf1")
    img[d <= radius, 3] = 255
    img[d <= radius - 4, :3] = colour("leaf3")
    img[d <= radius - 9, :3] = colour("cream1")
    sel = (d <= radius - 9) & ((xs * 13 + ys * 7) % 29 == 0)
    img[sel, :3] = colour("cream0")
    # the name, written with the logo's own strokes at a little over half size,
    # the glyphs placed as on the logo screen
    scale = 0.58
    slots = [(221, 170, "leaf"), (235, 184, "leaf"), (254, 209, "K"), (292, 209, "o"),
             (332, 216, "d"), (369, 211, "a"), (412, 209, "m"), (442, 204, "a")]
    for x, y, g in slots:
        # glyph cell origin on the logo screen, then scaled about its centre
        ox = cx + (x - 30 - 332) * scale
        oy = cy - 10 + (y - 60 - 209) * scale
        if g == "leaf":
            mask_img = _leaf_filled(scale, (ox, oy), (size, size))
        else:
            mask_img = _ink_sprite(_write(GLYPHS[g], 1.0, (size, size), 1.6, scale, (ox, oy)), "leaf0")
        pm.over(img, mask_img, 0, 0)
    tag = pm.word("GAMES", 14, ["leaf2"], edge="cream1", edge_px=0, font=pm.FONT_GOTHIC, spacing=3)
    pm.centred(img, tag, cx, cy + 52)
    # a ring of tiny berries and flowers along the rim
    for k in range(20):
        a = 2 * math.pi * k / 20
        x, y = int(cx + (radius - 2) * math.cos(a)), int(cy + (radius - 2) * math.sin(a))
        name = "red2" if k % 3 == 0 else "sky1" if k % 3 == 1 else "sun2"
        img[y - 1:y + 2, x - 1:x + 2, :3] = colour(name)
    return img


# ---------------------------------------------------------------- widgets
def plank(w, h, label, size=26, margin=4):
    """A wooden button with a cream word; a transparent margin leaves room for
    the highlight frame drawn behind it."""
    img = pm.blank(w, h)
    pw, ph = w - 2 * margin, h - 2 * margin
    mask = _rounded_rect_mask(pw, ph, 7)
    face = pm.blank(pw, ph)
    face[mask, :3] = colour("bark2")
    face[mask, 3] = 255
    ys, xs = np.nonzero(mask)
    grain = ((ys * 5 + (xs // 9) * 3) % 11 == 0)
    face[ys[grain], xs[grain], :3] = colour("bark1")
    inner = np.zeros_like(mask)
    inner[2:-2, 2:-2] = _rounded_rect_mask(pw - 4, ph - 4, 5)
    rim = mask & ~inner
    ys, xs = np.nonzero(rim)
    lit = (ys < ph / 2) & (xs < pw - 8) | (xs < 4)
    face[ys[lit], xs[lit], :3] = colour("bark3")
    face[ys[~lit], xs[~lit], :3] = colour("bark1")
    # the outline grows the plank by one pixel into the margin
    face = pm.outline(np.pad(face, ((1, 1), (1, 1), (0, 0))))
    pm.over(img, face, margin - 1, margin - 1)
    text = fitted_word(label, size, pw - 12, ["cream2", "cream1", "cream1", "cream0"], edge_px=2, bold=1)
    pm.centred(img, text, w // 2, h // 2)
    return img


def fitted_word(label, size, max_w, fills, **style):
    """pm.word at the given size, or a smaller one if the word would be wider
    than max_w: a longer English word keeps the plank it is written on.
    Latin letters stand lower than kana at one size: an English word starts a
    third larger, to look as tall as the Japanese one."""
    if label.isascii():
        size = size * 4 // 3
    while True:
        text = pm.word(label, size, fills, **style)
        if text.shape[1] <= max_w or size <= 8:
            return text
        size -= 1


def select_frame(w=150, h=50):
    """A sunlit frame with a clear centre. The centre keeps a pale light colour
    so the frame also reads as a glow when drawn without transparency."""
    img = pm.blank(w, h)
    img[:, :, :3] = colour("sun3")
    outer = _rounded_rect_mask(w, h, 9)
    inner = np.zeros_like(outer)
    inner[4:-4, 4:-4] = _rounded_rect_mask(w - 8, h - 8, 6)
    band = outer & ~inner
    img[band, :3] = colour("sun2")
    img[band, 3] = 255
    # ink on the outer and inner rims
    outer_rim = outer & ~np.pad(_rounded_rect_mask(w - 2, h - 2, 8), 1)
    inner_rim = np.pad(_rounded_rect_mask(w - 6, h - 6, 7), 3) & ~inner
    img[outer_rim, :3] = colour("sun0")
    img[inner_rim, :3] = colour("sun1")
    # sparkles on the band
    for x in range(10, w - 10, 14):
        img[1:3, x, :3] = colour("sun3")
        img[h - 3:h - 1, x + 7, :3] = colour("sun3")
    return img


def message_box():
    w, h = 640, 45
    img = pm.fill(w, h, "cream1")
    ys, xs = np.mgrid[0:h, 0:w]
    img[((xs * 7 + ys * 13) % 37 == 0), :3] = colour("cream0")
    img[0, :, :3] = colour("bark0")
    img[1:3, :, :3] = colour("bark2")
    img[3, :, :3] = colour("bark3")
    img[4, :, :3] = colour("cream0")
    img[h - 1, :, :3] = colour("bark1")
    # a sprig of leaves at the right end
    rows = """
....lL....lL...
..llGl..llGl...
.GlGGg.GlGGg.hR
GGgg..GGgg...Rr
""".split()
    sprig = pm.outline(np.pad(pm.parse(rows), ((1, 1), (1, 1), (0, 0))))
    pm.over(img, sprig, w - 24, h - 12)
    return img


def digit(n):
    img = pm.blank(16, 32)
    d = pm.word(str(n), 26, ["cream2", "cream2", "sun2", "sun1"], edge_px=1, bold=1)
    pm.centred(img, d, 8, 16)
    return img


def object_icon():
    """Counter icon: a block and a ramp, then a small times sign."""
    img = pm.blank(64, 32)
    sq = objects.square()[::2, ::2]
    tri = objects.triangle()[::2, ::2]
    pm.over(img, pm.outline(np.pad(sq, ((1, 1), (1, 1), (0, 0)))), 2, 8)
    pm.over(img, pm.outline(np.pad(tri, ((1, 1), (1, 1), (0, 0)))), 21, 8)
    times = pm.word("×", 20, ["cream2"], edge_px=1, font=pm.FONT_GOTHIC, bold=1)
    pm.centred(img, times, 52, 18)
    return img


def replay_icon():
    """Lives icon: the heroine's head and a times sign."""
    img = pm.blank(64, 32)
    stand = heroine.frames()["stand"][0]
    pm.over(img, stand, 4, 0)
    times = pm.word("×", 20, ["cream2"], edge_px=1, font=pm.FONT_GOTHIC, bold=1)
    pm.centred(img, times, 50, 18)
    return img


def big_word(label, w, h, size, fills, bold=2):
    img = pm.blank(w, h)
    text = fitted_word(label, size, w - 8, fills, edge_px=3, shadow="leaf0", bold=bold)
    assert text.shape[1] <= w and text.shape[0] <= h, (label, text.shape)
    pm.centred(img, text, w // 2, h // 2)
    return img


def title_picture(label=("すすめ！", "コモレビ")):
    """The game's name: すすめ！ above, コモレビ large, in a rounded face."""
    small_label, big_label = label
    w, h = 500, 170
    img = pm.blank(w, h)
    big = fitted_word(big_label, 100, w - 24, ["sun3", "sun2", "sun2", "sun1", "sun1"],
                      edge_px=3, shadow="leaf0", bold=3)
    small = fitted_word(small_label, 46, w - 40, ["cream2", "cream1"], edge_px=3, shadow="leaf0", bold=2)
    pm.over(img, big, (w - big.shape[1]) // 2 + 12, h - big.shape[0] - 4)
    pm.over(img, small, 34, 2)
    return img


# ---------------------------------------------------------------- backdrops
def title_background(far, back, front):
    img = sc.compose(far, back, front, x=120)
    # ground along the bottom: grass row and earth
    g1, g2 = objects.ground1(), objects.ground2()
    for c in range(20):
        pm.over(img, g1, c * 32, 416)
        pm.over(img, g2, c * 32, 448)
    # the heroine waiting at the left, a stone, a flag at the right
    pm.over(img, heroine.frames()["stand"][0], 70, 384)
    pm.over(img, objects.sign(objects.SIGN_START), 34, 384)
    pm.over(img, objects.sign(objects.SIGN_GOAL), 570, 384)
    return img


def night_background():
    """Opaque forest night behind the pause menu."""
    ys = np.arange(480)[:, None] * np.ones((1, 640))
    img = sc.ramp_fill(ys / 480.0, ["night0", "night1", "night1", "night2"])
    rng = np.random.default_rng(5)
    for i in range(7):
        sc.trunk(img, 40 + i * 96 + rng.uniform(-20, 20), 0, 480, rng.uniform(18, 30),
                 ["night0", "night0", "night1"], period=640)
    for i in range(16):
        sc.blob(img, rng.uniform(0, 640), rng.uniform(-30, 40), rng.uniform(40, 70),
                ["night0", "night0", "night1", "night2"], 600 + i, period=640)
    for i in range(18):
        sc.blob(img, rng.uniform(0, 640), rng.uniform(455, 500), rng.uniform(30, 50),
                ["night0", "night0", "night1", "night2"], 700 + i, period=640)
    for _ in range(40):
        x, y = int(rng.uniform(0, 639)), int(rng.uniform(60, 440))
        img[y, x, :3] = colour("sun2")
        img[y, x + 1, :3] = colour("sun1")
    return img


def misty_background():
    """The light, opaque screen behind the game-over menu, with ground under
    the spot where the heroine crouches (her feet at y 432)."""
    ys = np.arange(480)[:, None] * np.ones((1, 640))
    img = sc.ramp_fill(ys / 430.0, ["cream2", "cream2", "cream1", "sky3"])
    rng = np.random.default_rng(9)
    for i in range(6):
        sc.trunk(img, 50 + i * 110 + rng.uniform(-20, 20), 0, 432, rng.uniform(14, 22),
                 ["sky2", "sky3", "cream1"], period=640)
    for i in range(14):
        sc.blob(img, rng.uniform(0, 640), rng.uniform(-30, 30), rng.uniform(40, 70),
                ["sky2", "sky3", "cream1", "cream2"], 800 + i, period=640)
    g1, g2 = objects.ground1(), objects.ground2()
    for c in range(20):
        pm.over(img, g1, c * 32, 432)
        pm.over(img, g2, c * 32, 464)
    return img


# Every picture with words, by its path under graph/: how it is drawn, and
# its Japanese words. The English edition (english.py) draws each again with
# its own words; a new picture with words is one line here and one there.
WORDED = {
    "title/title.png": (title_picture, ("すすめ！", "コモレビ")),
    "title/game_start.png": (lambda s: plank(150, 50, s), "あそぶ"),
    "title/game_end.png": (lambda s: plank(150, 50, s), "おわる"),
    "title/game_bonus.png": (lambda s: plank(150, 50, s), "おまけ"),
    "title/game_continue.png": (lambda s: plank(150, 50, s, size=22), "つづきから"),
    "gamaMain/pause/pause.png": (lambda s: big_word(s, 270, 90, 58, ["cream2", "cream1", "sun2"]), "ポーズ"),
    "gamaMain/pause/title_back.png": (lambda s: plank(300, 50, s), "タイトルへ"),
    "gamaMain/gameover/gameover_logo.png":
        (lambda s: big_word(s, 500, 90, 58, ["red3", "red2", "red2", "red1"]), "ゲームオーバー"),
    "gamaMain/gameover/continue.png": (lambda s: plank(200, 50, s, size=22), "コンティニュー"),
    "gamaMain/gameover/gameover.png": (lambda s: plank(200, 50, s, size=24), "タイトルへ"),
}


def build(out, layers):
    far, back, front = layers
    g = f"{out}/graph"
    pm.save(pm.fill(640, 480, "cream2"), f"{g}/tmLogo/white_background.png", opaque=True)
    pm.save(logo_plate(), f"{g}/tmLogo/team_logo_background.png")
    for i, glyph in enumerate(WORD_GLYPHS, start=1):
        pm.save(word_strip(glyph), f"{g}/tmLogo/team_logo_word{i}.png")
    pm.save(title_background(far, back, front), f"{g}/title/title_background.png", opaque=True)
    pm.save(select_frame(), f"{g}/title/select_frame.png")
    pm.save(night_background(), f"{g}/gamaMain/pause/black_background.png", opaque=True)
    pm.save(misty_background(), f"{g}/gamaMain/gameover/white_background.png", opaque=True)
    for n in range(10):
        pm.save(digit(n), f"{g}/gamaMain/etc/number{n}.png")
    pm.save(object_icon(), f"{g}/gamaMain/etc/object_icon.png")
    pm.save(replay_icon(), f"{g}/gamaMain/etc/replay_icon.png")
    pm.save(message_box(), f"{g}/etc/message_box.png", opaque=True)
    for path, (draw, words) in WORDED.items():
        pm.save(draw(words), f"{g}/{path}")
