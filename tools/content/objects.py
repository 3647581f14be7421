# SPDX-License-Identifier: MIT
"""Terrain tiles, signs, blocks and gimmicks, 32 x 32 each.

Tiles are opaque and repeat seamlessly in both directions: no edge lines,
textures laid out on a 32-pixel period. Light comes from the upper left.
"""
import math

import numpy as np

import pixmap as pm
from palette import colour

# Grass cap of ground1: rows 0-8; '.' lets the earth show through.
GRASS = """
LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL
lLlllLlllLllllLllllllLlllllLlllL
llllllllllllllllllllllllllllllll
lllGllllllllGllllllllGllllllllGl
GlGGGllGlGGGGlllGlGllGGGGGllGlGG
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
gGGGgGGGGGgGGGGgggGGGGgGGGGgGGGg
ggGgggGGgggggGgggzgGggggGgggggzg
zgg.gggzgg.zggg.ggzg.gz.ggggz.gz
.z...zg...z...g..z.....z..zg....
"""

# Motifs set into the earth: a pebble, a root, a little stone.
PEBBLE = """
.nn.
nNNn
nnnb
.bb.
"""
ROOT = """
b......
.b...b.
..bbb..
"""
SEED = """
nN
nn
"""


def _earth(seed, lighter=False):
    """32 x 32 of earth: mid brown with a seeded, periodic speckle."""
    rng = np.random.default_rng(seed)
    img = pm.fill(32, 32, "bark2")
    for _ in range(46):
        x, y = rng.integers(0, 32, 2)
        img[y, x, :3] = colour("bark1")
    for _ in range(22):
        x, y = rng.integers(0, 32, 2)
        img[y, x, :3] = colour("bark3")
        if lighter:
            img[(y + 1) % 32, x, :3] = colour("bark3")
    return img


def _stamp(img, motif, x, y, wrap=True):
    """Pastes a motif with wrap-around so the tile stays seamless."""
    m = pm.parse(motif.split())
    h, w = m.shape[:2]
    for dy in range(h):
        for dx in range(w):
            if m[dy, dx, 3]:
                img[(y + dy) % 32, (x + dx) % 32] = m[dy, dx]
    return img


# Fake ground: the same tiles, but dry, hollow and split by wide cracks, so
# that it reads at a glance in either forest's light.
FAKE_CRACKS = [
    [(4, 0), (5, 1), (5, 2), (6, 3), (7, 4), (7, 5), (8, 6), (8, 7), (9, 8), (10, 9), (10, 10), (11, 11),
     (12, 12), (12, 13), (13, 14), (14, 15), (15, 16), (15, 17), (16, 18), (17, 19), (18, 20), (18, 21),
     (19, 22), (20, 23), (21, 24), (21, 25), (22, 26), (23, 27), (23, 28), (24, 29), (25, 30), (25, 31)],
    [(12, 12), (11, 13), (10, 14), (9, 15), (8, 16), (7, 16), (6, 17), (5, 18), (4, 19), (3, 20), (2, 21),
     (1, 22), (0, 23)],
    [(18, 20), (19, 19), (20, 18), (21, 18), (22, 17), (23, 16), (24, 15), (25, 15), (26, 14), (27, 13),
     (28, 12), (29, 12), (30, 11), (31, 10)],
]


def _crack(img, top=0):
    """Cracks two pixels wide: a dark gap with a lit lower edge."""
    for line in FAKE_CRACKS:
        for x, y in line:
            if y < top:
                continue
            img[y, x, :3] = colour("ink")
            img[y, (x + 1) % 32, :3] = colour("bark0")
            if y + 1 < 32 and (x + 2, y + 1) not in line:
                img[y + 1, (x + 2) % 32, :3] = colour("bark4")


def _hollow(img, top=0):
    """Every other pixel of the earth darker: it looks dry and hollow."""
    for y in range(top, 32):
        for x in range((y % 2), 32, 2):
            if tuple(img[y, x, :3]) == tuple(colour("bark2")):
                img[y, x, :3] = colour("bark1")


def ground2(fake=False):
    img = _earth(7, lighter=fake)
    _stamp(img, PEBBLE, 21, 19)
    _stamp(img, ROOT, 15, 3)
    _stamp(img, ROOT, 2, 24)
    _stamp(img, SEED, 26, 10)
    _stamp(img, SEED, 11, 15)
    if fake:
        _hollow(img)
        _crack(img)
    return img


def ground1(fake=False):
    img = _earth(11, lighter=fake)
    _stamp(img, PEBBLE, 7, 19)
    _stamp(img, ROOT, 20, 13)
    _stamp(img, SEED, 27, 24)
    _stamp(img, SEED, 14, 27)
    cap = pm.parse(GRASS.split())
    if fake:
        # Withered grass: straw instead of green, with a bare gap.
        straw = {tuple(colour(k)): colour(v) for k, v in
                 (("leaf4", "sun3"), ("leaf3", "sun2"), ("leaf2", "sun1"), ("leaf1", "sun0"), ("leaf0", "bark1"))}
        for y in range(cap.shape[0]):
            for x in range(cap.shape[1]):
                key = tuple(cap[y, x, :3])
                if cap[y, x, 3] and key in straw:
                    cap[y, x, :3] = straw[key]
        cap[2:, 13:19, 3] = 0
    pm.over(img, cap, 0, 0)
    if fake:
        _hollow(img, top=9)
        _crack(img, top=4)
    return img


def speed_up():
    """Ground with a sunlit strip of chevrons pointing right."""
    img = ground1()
    chevron = """
uu......
yYu.....
.yYu....
..yYu...
..yYu...
.yYu....
yYu.....
uu......
"""
    band = pm.fill(32, 12, "bark1")
    band[0, :, :3] = colour("bark0")
    band[-1, :, :3] = colour("bark3")
    pm.over(img, band, 0, 13)
    for x in (3, 19):
        _stamp(img, chevron, x, 15)
        _stamp(img, chevron, x + 6, 15)
    return img


SIGN_START = """
................................
................................
................................
................................
................................
.....NNNNNNNNNNNNNNNNNNNN.......
.....NnnnnnnnnnnnnnnnnnnB.......
.....NnnnnnnnnnnnlnnnnnnB.......
.....NnnnnnnnnnnnGlnnnnnB.......
.....NnnnGGGGGGGGGGlnnnnB.......
.....NnnnGllllllllllGnnnB.......
.....NnnnGGGGGGGGGGlnnnnB.......
.....NnnnnnnnnnnnGlnnnnnB.......
.....NnnnnnnnnnnnlnnnnnnB.......
.....NnnnnnnnnnnnnnnnnnnB.......
.....BBBBBBBBBBBBBBBBBBBB.......
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
.............nB.................
............LnBl................
...........GlnBGl...............
..........GGlnBGGl..............
.........GGGGGGGGGl.............
................................
"""

SIGN_CENTER = """
................................
..........YY....................
..........Yu....................
..........nB....................
..........nBAAAA................
..........nBAVVAAAA.............
..........nBAVAAAAAAA...........
..........nBAAAAAAAAAAA.........
..........nBAAAAwAAAAAAAa.......
..........nBAAAwwwAAAAaaaaa.....
..........nBAAAAwAAAAaaaa.......
..........nBaAAAAAAaaaa.........
..........nBaaaaaaaaa...........
..........nBaaaaaa..............
..........nBaaa.................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
.........LnBl...................
........GlnBGl..................
.......GGlnBGGG.................
......GGGGGGGGGGl...............
................................
"""

SIGN_GOAL = """
.........YYY....................
.........YUYu...................
.........Yyyu...................
..........nB....................
..........nBhhhhhh..............
..........nBhRRRRRRRR...........
..........nBhRRRRYRRRRRR........
..........nBRRRRYYYRRRRRRR......
..........nBRRYYYYYYYRRRRRRRR...
..........nBRRRRYYYRRRRRRRRr....
..........nBRRRYRRRYRRRRrr......
..........nBRRRRRRRRRRrr........
..........nBrRRRRRRRr...........
..........nBrrrrrr..............
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB....................
..........nB.......R............
.........LnBl.....RhR...........
........GlnBGl.....R.l..........
.......GGlnBGGGl....GGl.........
......GGGGGGGGGGGGGGGGGGl.......
................................
"""


def sign(rows):
    return pm.outline(pm.parse(rows.split()))


def _wood_face(w, h):
    """Planks with light on the top and left edges."""
    img = pm.fill(w, h, "bark3")
    for y in range(h):
        if y % 8 == 7:
            img[y, :, :3] = colour("bark2")
    img[:, :, :3] = np.where((np.arange(w)[None, :, None] * 7 + np.arange(h)[:, None, None] * 3) % 23 == 0,
                             np.array(colour("bark2"), np.uint8), img[:, :, :3])
    return img


def square():
    img = pm.fill(32, 32, "bark3")
    # Frame: light on top/left, shade on bottom/right.
    img[1:31, 1:31, :3] = colour("bark3")
    for y in range(4, 28):
        if (y - 4) % 8 == 7:
            img[y, 4:28, :3] = colour("bark2")
    img[1:4, 1:31, :3] = colour("bark4")
    img[1:31, 1:4, :3] = colour("bark4")
    img[28:31, 1:31, :3] = colour("bark2")
    img[1:31, 28:31, :3] = colour("bark2")
    img[4, 4:28, :3] = colour("bark1")
    img[4:28, 4, :3] = colour("bark1")
    # A diagonal brace and four nails.
    for i in range(4, 28):
        img[31 - i, i, :3] = colour("bark4")
        img[32 - i if i > 4 else 27, i, :3] = colour("bark2")
    for x, y in ((2, 2), (29, 2), (2, 29), (29, 29)):
        img[y, x, :3] = colour("stone3")
    img[0, :, :3] = colour("bark0")
    img[31, :, :3] = colour("bark0")
    img[:, 0, :3] = colour("bark0")
    img[:, 31, :3] = colour("bark0")
    return img


def triangle():
    """A ramp rising to the right: filled below the diagonal from the
    bottom-left corner to the top-right corner."""
    base = square()
    img = pm.blank(32, 32)
    for y in range(32):
        for x in range(32):
            if x + y >= 31:
                img[y, x] = base[y, x]
                if x + y <= 33:
                    img[y, x, :3] = colour("bark4") if x + y > 31 else colour("bark0")
    img[31, :, :3] = colour("bark0")
    img[:, 31, :3] = colour("bark0")
    img[31, 0, 3] = 255
    img[31, 0, :3] = colour("bark0")
    return img


def ghost():
    """See-through preview: a pale glow with a dashed sunlit rim."""
    img = pm.blank(32, 32)
    img[:, :, :3] = colour("sun3")
    img[:, :, 3] = 70
    for i in range(32):
        on = (i // 4) % 2 == 0
        a = 210 if on else 120
        for x, y in ((i, 0), (i, 31), (0, i), (31, i)):
            img[y, x, :3] = colour("sun3") if on else colour("sun2")
            img[y, x, 3] = a
    for i in range(1, 31):
        for x, y in ((i, 1), (1, i)):
            img[y, x, 3] = max(img[y, x, 3], 110)
    return img


def meteor():
    """A burning stone falling straight down with its fiery trail above.

    While it waits, only its lowest eight rows hang below the top of the
    screen: that part is the hottest, a bright ember ringed in red and ink,
    so the nub reads against the canopy of either forest."""
    img = pm.blank(32, 32)
    cx, cy, r = 16, 24, 6.5
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - cx, y - cy)
            # Trail: a tapering flame above the stone.
            if y < cy and abs(x - cx) <= (y / cy) * (r + 0.5) and d > r - 1:
                t = abs(x - cx) / max(1.0, (y / cy) * (r + 0.5))
                if y < 6 and (x + y) % 2:
                    continue
                if t < 0.35:
                    name = "sun3"
                elif t < 0.7:
                    name = "sun2" if y > 8 else "sun1"
                else:
                    name = "red2" if y > 10 else "red3"
                img[y, x, :3] = colour(name)
                img[y, x, 3] = 255
            if d <= r:
                # Hot from the core out: white-yellow, gold, orange, red rim.
                name = "sun3" if d < 2.2 else "sun2" if d < 3.8 else "red3" if d < 5.0 else "red2"
                img[y, x, :3] = colour(name)
                img[y, x, 3] = 255
    # Dark cracks across the ember keep it a stone, not a light.
    for x, y in ((12, 26), (13, 27), (19, 22), (20, 23), (18, 28)):
        img[y, x, :3] = colour("red1")
    img = pm.outline(img, diagonal=True)
    # A dithered glow around its lower half widens the nub.
    for y in range(cy, 32):
        for x in range(32):
            d = math.hypot(x - cx, y - cy)
            if img[y, x, 3] == 0 and d <= r + 4 and (x + y) % 2 == 0:
                img[y, x, :3] = colour("sun2" if d <= r + 2.5 else "red3")
                img[y, x, 3] = 255
    return img


# A crack across the face and a mossy patch; drawn twice, point-symmetric.
ROCK_CRACK = [(-8, -2), (-7, -2), (-6, -1), (-5, -1), (-4, 0), (-3, 0), (-2, 1), (-1, 1),
              (-6, -2), (-4, -1), (-2, 0)]
ROCK_MOSS = [(3, 6), (4, 6), (5, 6), (3, 7), (4, 7), (5, 5), (6, 5), (4, 5), (2, 7), (6, 6)]


def rock(angle):
    """A round boulder; its markings turn with angle (degrees, rolling left
    turns them counter-clockwise); the light stays upper left."""
    img = pm.blank(32, 32)
    cx, cy, r = 15.5, 17.0, 13.6
    a = math.radians(angle)
    def turned(points):
        out = set()
        for mx, my in points:
            # counter-clockwise on screen (y down)
            rx = mx * math.cos(a) + my * math.sin(a)
            ry = -mx * math.sin(a) + my * math.cos(a)
            out.add((int(round(cx + rx)), int(round(cy + ry))))
            out.add((int(round(cx - rx)), int(round(cy - ry))))
        return out
    marks = turned(ROCK_CRACK)
    moss = turned(ROCK_MOSS)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - cx - 0.5, y + 0.5 - cy - 0.5)
            if d > r:
                continue
            lit = math.hypot(x - cx + 5, y - cy + 5) / r
            name = "stone3" if lit < 0.45 else "stone2" if lit < 1.0 else "stone1"
            if (x, y) in moss:
                name = "leaf3" if lit < 0.8 else "leaf2"
            if (x, y) in marks:
                name = "stone0"
            img[y, x, :3] = colour(name)
            img[y, x, 3] = 255
    return pm.outline(img)


# A pale, sharp-edged stone, much larger than the 4 x 5 pixels it trips her
# with: its left edge and its foot sit on that box, the rest is there to be
# seen at a glance against the bushes of either forest.
STONE = """
.....o..........
....oto.....o...
...otwto...oto..
..otwttSo.otSSo.
..otttSSSotSSSo.
.ottttSSSSSSSSSo
.otttSSSSSSSsSSo
ottSSSSSSSSSSsso
otSSSSsSSSSsssso
oSSSSssSSSssssso
osSSssssssssssso
oooooooooooooooo
"""
SWITCH = """
..........hhhh........
........hhRRRRRR......
.......hRRwRRRRRr.....
.......RRwRRRRRRr.....
.......RRRRRRRRrr.....
........rrrrrrrr......
.....ssssssssssssss...
...stttttttttttttttS..
...sSSSSSSSSSSSSSSSs..
...sssssssssssssssss..
"""

TRAP_OPEN = """
..t....t....t..t....t....t....
.tS...tS...tS..St...St...St...
.tSSSSSSSSSSSSSSSSSSSSSSSSSS..
..sssssssssSsmmsSsssssssssss..
............smmms.............
..........sssssssss...........
"""

TRAP_HALF = """
..........t........t..........
.........tS........St.........
........tSS.t....t.SSt........
.......tSS.tS....St.SSt.......
......tSS.tSS....SSt.SSt......
.....tSS.tSS......SSt.SSt.....
....tSS..SS........SS..SSt....
...tSS..SS..........SS..SSt...
...sSSSSS.....ss.....SSSSs....
....sssssssssSmmSsssssssss....
............smmms.............
..........sssssssss...........
"""

TRAP_SHUT = """
.............tt...............
............tSSt..............
............tSSt..............
...........tSttSt.............
...........tStStS.............
...........SSttSS.............
...........StStSt.............
...........SSttSS.............
...........StStSt.............
...........SSttSS.............
...........SSSSSS.............
...........sSSSSs.............
..........ssSmmSss............
.....ssssssSmmmmSssssss.......
..........sssssssss...........
"""


def _bottom(rows, x0, height=32):
    m = pm.parse(rows.split())
    img = pm.blank(32, height)
    pm.over(img, m, x0, height - 1 - m.shape[0])
    return pm.outline(img)


def stone():
    m = pm.parse(STONE.split())
    img = pm.blank(32, 32)
    pm.over(img, m, 0, 32 - m.shape[0])
    return img


# The threats are drawn once and coloured for each forest: the day forest is
# bright, so there they are dark shapes with a glint on the lit side; the
# evening forest is dark, so there they are pale, lit as if by the last sun.
# Each table moves a colour of the drawing to the forest's colour, all at once.
DAY = {
    "stone3": "stone1", "stone2": "stone0", "stone1": "ink", "stone0": "ink", "cream2": "stone2",
    "red3": "red2", "red2": "red1", "red1": "red0", "red0": "ink",
    "leaf3": "leaf1", "leaf2": "leaf0",
}
EVENING = {
    "stone3": "cream2", "stone2": "stone3", "stone1": "stone3", "stone0": "night0", "ink": "night0",
    "red3": "sun3", "red2": "red3", "red1": "red2", "red0": "red1",
    "leaf3": "leaf4", "leaf2": "leaf3",
}


def coloured(img, table):
    out = img.copy()
    for before, after in table.items():
        hit = (img[:, :, 3] > 0) & np.all(img[:, :, :3] == np.array(colour(before), np.uint8), axis=2)
        out[hit, :3] = colour(after)
    return out


def threats():
    """file stem -> picture as drawn, before the forest's colours."""
    return {
        "rock": pm.hstrip([rock(a) for a in (0, 45, 90, 135)]),
        "stone": stone(),
        "switch_off": _bottom(SWITCH, 5),
        "trap": _bottom(TRAP_OPEN, 1),
        "trap_work": pm.hstrip([_bottom(TRAP_HALF, 1), _bottom(TRAP_SHUT, 1)]),
    }


def build(out):
    d = f"{out}/graph/gamaMain/object"
    pm.save(ground1(), f"{d}/ground1.png", opaque=True)
    pm.save(ground2(), f"{d}/ground2.png", opaque=True)
    pm.save(ground1(fake=True), f"{d}/fake_ground1.png", opaque=True)
    pm.save(ground2(fake=True), f"{d}/fake_ground2.png", opaque=True)
    pm.save(speed_up(), f"{d}/fast.png", opaque=True)
    pm.save(sign(SIGN_START), f"{d}/start.png")
    pm.save(sign(SIGN_CENTER), f"{d}/center.png")
    pm.save(sign(SIGN_GOAL), f"{d}/goal.png")
    pm.save(square(), f"{d}/square.png", opaque=True)
    pm.save(triangle(), f"{d}/triangle_rises.png")
    pm.save(ghost(), f"{d}/object_prediction.png")
    pm.save(meteor(), f"{d}/meteo.png")
    # The evening picture has the day one's shape, so drawn over it, it hides it.
    for stem, img in threats().items():
        pm.save(coloured(img, DAY), f"{d}/{stem}.png")
        pm.save(coloured(img, EVENING), f"{d}/{stem}_evening.png")
