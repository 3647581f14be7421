# SPDX-License-Identifier: MIT
"""The ending's pictures: grandmother's house, its door, the two wolf pups,
the closing word and the team emblem."""
import numpy as np

import pixmap as pm
import scenery as sc
import screens
from palette import colour

# The door sits where the ending draws its door strips: screen (380, 382)
# with the house centred at (480, 256) -> house pixels x 38..81, y 254..317.
DOOR_X, DOOR_Y, DOOR_W, DOOR_H = 38, 254, 44, 64


def _rect(img, x0, y0, x1, y1, name):
    img[max(0, y0):y1, max(0, x0):x1, :3] = colour(name)
    img[max(0, y0):y1, max(0, x0):x1, 3] = 255


def door_closed():
    """A round-topped plank door in its frame (44 x 64)."""
    img = pm.blank(DOOR_W, DOOR_H)
    ys, xs = np.mgrid[0:DOOR_H, 0:DOOR_W]
    arch = (ys >= 22) | ((xs - 21.5) ** 2 + (ys - 22) ** 2 <= 22 ** 2)
    img[arch, :3] = colour("bark1")          # frame
    img[arch, 3] = 255
    inner = ((ys >= 22) | ((xs - 21.5) ** 2 + (ys - 22) ** 2 <= 18 ** 2)) & (xs >= 4) & (xs <= 39) & (ys >= 4)
    img[inner, :3] = colour("bark3")
    planks = inner & (xs % 9 == 3)
    img[planks, :3] = colour("bark2")
    lit = inner & (xs < 8)
    img[lit, :3] = colour("bark4")
    for y in (20, 46):
        img[y:y + 3, 6:38][inner[y:y + 3, 6:38]] = np.array(list(colour("bark1")) + [255], np.uint8)
    _rect(img, 31, 34, 34, 37, "sun1")        # knob
    img[34, 31, :3] = colour("sun3")
    return img


def door_open(step):
    """step 1..3: the door turns inward, showing the warm room behind it."""
    img = door_closed()
    ys, xs = np.mgrid[0:DOOR_H, 0:DOOR_W]
    inner = ((ys >= 22) | ((xs - 21.5) ** 2 + (ys - 22) ** 2 <= 18 ** 2)) & (xs >= 4) & (xs <= 39) & (ys >= 4)
    # the room: dark with lamplight on the floor
    room = inner.copy()
    img[room, :3] = colour("bark0")
    glow = room & (ys > 44)
    img[glow & ((xs + ys) % 2 == 0), :3] = colour("bark1")
    img[room & (ys > 54), :3] = colour("bark2")
    img[room & (ys > 58) & ((xs + ys) % 2 == 0), :3] = colour("sun0")
    # a lamp glowing further in
    _rect(img, 26, 26, 29, 30, "sun2")
    img[27, 27, :3] = colour("sun3")
    # the door leaf, narrowing as it turns on its left hinge
    width = {1: 24, 2: 12, 3: 5}[step]
    leaf = inner & (xs < 4 + width)
    img[leaf, :3] = colour("bark3")
    img[leaf & (xs == 3 + width), :3] = colour("bark1")
    img[leaf & (xs < 6), :3] = colour("bark4")
    return img


def house():
    w, h = 320, 320
    img = pm.blank(w, h)
    # log walls from x 34 to 262, y 176 to 319
    for y in range(176, 320):
        row = (y - 176) // 8
        for x in range(34, 263):
            t = (y - 176) % 8
            name = "bark3" if t in (1, 2) else "bark2" if t < 6 else "bark1"
            if t == 7:
                name = "bark0"
            if x < 38 and t < 6:
                name = "bark4"
            img[y, x, :3] = colour(name)
            img[y, x, 3] = 255
        # log ends at the right corner
        if (y - 176) % 8 == 3:
            img[y - 2:y + 3, 258:266, :3] = colour("bark4")
            img[y - 2:y + 3, 258:266, 3] = 255
            img[y, 262, :3] = colour("bark2")
    # stone footing
    for x in range(30, 268):
        for y in range(312, 320):
            name = "stone2" if (x // 10 + y // 4) % 2 else "stone3"
            if (x % 10 == 0) or y == 312:
                name = "stone1"
            img[y, x, :3] = colour(name)
            img[y, x, 3] = 255
    # roof: red tiles, eaves overhanging, light from the upper left
    for y in range(74, 184):
        half = (y - 74) * 1.55 + 6
        x0, x1 = int(150 - half), int(150 + half)
        for x in range(max(0, x0), min(w, x1)):
            t = (y - 74) % 9
            name = "red2" if t < 6 else "red1"
            if (x + (y // 9) * 5) % 14 == 0 and t < 8:
                name = "red1"
            if x < 150 - half * 0.6 and t < 3:
                name = "red3"
            if y >= 178:
                name = "red0"
            img[y, x, :3] = colour(name)
            img[y, x, 3] = 255
    # chimney with a wisp of smoke
    _rect(img, 206, 60, 228, 118, "stone2")
    _rect(img, 206, 60, 210, 118, "stone3")
    _rect(img, 202, 54, 232, 62, "stone1")
    for i, (x, y, r) in enumerate(((220, 40, 7), (228, 26, 9), (240, 12, 10))):
        ys, xs = np.mgrid[0:h, 0:w]
        puff = (xs - x) ** 2 + (ys - y) ** 2 <= r * r
        img[puff, :3] = colour("cream1")
        img[puff, 3] = 255
        img[puff & ((xs - x + 3) ** 2 + (ys - y + 3) ** 2 > (r - 2) ** 2), :3] = colour("cream0")
    # window with warm light and a flower box
    _rect(img, 150, 214, 206, 262, "bark1")
    _rect(img, 155, 219, 201, 257, "sun2")
    _rect(img, 155, 219, 201, 226, "sun3")
    _rect(img, 176, 219, 180, 257, "bark1")
    _rect(img, 155, 236, 201, 239, "bark1")
    # grandmother's silhouette in the window, waving
    _rect(img, 185, 232, 195, 257, "bark2")
    _rect(img, 186, 228, 194, 236, "skin1")
    _rect(img, 185, 226, 195, 229, "stone3")
    _rect(img, 196, 226, 199, 236, "skin1")
    _rect(img, 146, 262, 210, 272, "bark2")
    _rect(img, 146, 262, 210, 264, "bark3")
    for k, x in enumerate(range(150, 208, 6)):
        name = "sky1" if k % 2 else "red2"
        _rect(img, x, 257, x + 4, 261, name)
        img[258, x + 1, :3] = colour("sun2")
        _rect(img, x + 1, 261, x + 3, 262, "leaf2")
    # the door
    pm.over(img, door_closed(), DOOR_X, DOOR_Y)
    # a low bench by the door, where the wolf pups wait (seat at y 305)
    _rect(img, 6, 305, 40, 309, "bark3")
    _rect(img, 6, 305, 40, 306, "bark4")
    _rect(img, 9, 309, 13, 320, "bark2")
    _rect(img, 33, 309, 37, 320, "bark2")
    # bushes with berries hugging the right corner
    for i in range(5):
        sc.blob(img, 262 + i * 12, 312 - (i % 2) * 6, 16, ["leaf0", "leaf1", "leaf2", "leaf3"], 900 + i, period=10_000)
    for x, y in ((268, 300), (284, 306), (300, 298)):
        _rect(img, x, y, x + 2, y + 2, "red2")
    return pm.outline(img)


# Wolf pup, sitting, facing left, on the bench; cells 32 x 32, feet on row 31.
WOLF_SIT = """
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
......S.....S...................
......SS...SS...................
......StSSStS...................
.....SSSSSSSS...................
.....SoSSSoSS...................
..ttSSSSSSSSS...................
.toSttSSSSSSS...........s.......
..tttttSSSSSSs.........sS.......
.....ttSSSSSSSs.......sS........
......ttSSSSSSSs.....sS.........
......ttSSSSSSSSsssssS..........
.....tttSSSSSSSSSSSSs...........
.....tttSSSSSSSSSSSSs...........
.....ttSSSSSSSSSSSSSs...........
.....tttSSSSSSSSSSSs............
......ttSSSSSSSSSSs.............
......tSS.SSS.SSSs..............
......SS..SS..SSs...............
.....SSS.SSS.SSS................
................................
"""

WOLF_SLEEP = """
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
..........SSSSSSSSSS............
........SSSSSSSSSSSSSS..........
.....S.SSSSSSSSSSSSSSSSs........
....SSSSSSSSSSSSSSSSSSSS........
...StSSSSSSSSSSSSSSSSSSSs.......
..tSSSSSSSSSSSSSSSSSSSSSss......
.tSSjjSSSSStttttSSSSSsssSSs.....
.ttttttttttttttttSSSsssssss.....
...tttttttttttttttt.............
................................
"""


def _wolf(rows, eyes_shut=False, mouth=False, tail_up=False, ears=True, lift=0):
    img = pm.parse(rows.split())
    if eyes_shut:
        for x, y in ((6, 16), (10, 16)):
            img[y, x, :3] = colour("stone2")
            img[y + 1, x, :3] = colour("stone0")
    if mouth:
        img[19, 1:4, :3] = colour("red1")
        img[19, 1:4, 3] = 255
        img[20, 2:4, :3] = colour("stone3")
        img[20, 2:4, 3] = 255
    if tail_up:
        # the tail swings up and over
        tail = np.zeros_like(img)
        tail[13:23, 18:28] = img[18:28, 18:28][::-1]
        img[17:24, 19:27] = 0
        img[17:23, 20:27] = 0
        pm.over(img, tail, 0, 0)
    if not ears:
        img[12:14, :, 3] = 0
    if lift:
        img = pm.shift(img, 0, -lift)
    return pm.outline(img)


def wolf_strips():
    sit = WOLF_SIT
    wake = [
        _wolf(WOLF_SLEEP, ),
        _wolf(WOLF_SLEEP),
        _wolf(sit, eyes_shut=True, ears=False),
        _wolf(sit, eyes_shut=True),
        _wolf(sit),
    ]
    # the second strip loops: wag, bark, a little hop
    play = [
        _wolf(sit),
        _wolf(sit, tail_up=True),
        _wolf(sit, mouth=True, tail_up=True),
        _wolf(sit, mouth=True, lift=2),
        _wolf(sit, tail_up=True),
    ]
    return pm.hstrip(wake), pm.hstrip(play)


def ending_word(label):
    word = screens.fitted_word(label, 40, 236, ["cream2", "cream1", "sun2"], edge_px=3, shadow="leaf0", bold=2)
    canvas = pm.blank(240, 50)
    pm.centred(canvas, word, 120, 25)
    return canvas


# The ending's pictures with words, as screens.WORDED.
WORDED = {
    "ending/ending_word.png": (ending_word, "おしまい"),
}


def build(out):
    d = f"{out}/graph/ending"
    pm.save(house(), f"{d}/house.png")
    pm.save(door_closed(), f"{d}/door.png")
    pm.save(pm.hstrip([door_closed(), door_open(1), door_open(2), door_open(3)]), f"{d}/open_door.png")
    pm.save(pm.hstrip([door_open(3), door_open(2), door_open(1), door_closed()]), f"{d}/close_door.png")
    w1, w2 = wolf_strips()
    pm.save(w1, f"{d}/wolf1.png")
    pm.save(w2, f"{d}/wolf2.png")
    pm.save(ending_word(WORDED["ending/ending_word.png"][1]), f"{d}/ending_word.png")
    pm.save(screens.team_logo_big(), f"{d}/team_logo.png")
