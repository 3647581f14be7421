# SPDX-License-Identifier: MIT
"""The heroine: a small girl in a red hood, 32 x 32, facing right.

Every frame is built from the same head, cape and legs maps below, moved,
leaned, turned or squashed as a whole, so the figure stays one person.
Maps hold fills only; the outline is added last, in the darkest shade of the
ramp it borders.
"""
import numpy as np

import pixmap as pm

# Head and cape, rows 0-25 of the standing pose. Light comes from the upper
# left: h is the lit rim, r the shaded side.
UPPER = """
................................
................................
...........hhhh.................
.........hhRRRRRR...............
........hRRRRRRRRR..............
.......hRRRRRRRRRRR.............
......hRRRRRRRRRRRRR............
......hRRRRRRRRRRRRRr...........
.....hRRRRRRRRRRRRRRRr..........
.....RRRRRRRRRRbbbbbbRr.........
.....RRRRRRRRRbBBKKKKBr.........
.....RRRRRRRRRbBKKKKKKK.........
.....RRRRRRRRRbKKKKKoKK.........
.....rRRRRRRRRbKKKKKoKK.........
......rRRRRRRRRKKhKKKKk.........
......rrRRRRRRRrkKKKKk..........
.......rrhRRRRRRrrrr............
.......rhRRRRRRRRRRRr...........
......rhRRRRRRRRRRRRRr..........
......rRRRRRRRRRRRrRRr..........
......rRRRRRRRRRRRrRRr..........
.....rrRRRRRRRRRRRrRRr..........
.....rrrrRRRRRRRRRrrr...........
........CCCCCCCCCCCc............
........CCCCCCCCCCCc............
.........cccccccccc.............
""".split()

EYE = [(20, 12), (20, 13)]          # open eye pixels (x, y)
EYE_SHUT = [(19, 13), (20, 13)]     # a closed eye: a short line
HAND_FRONT = [(19, 20), (20, 20), (19, 21), (20, 21)]
HAND_AHEAD = [(21, 19), (22, 19), (21, 20), (22, 20)]
HAND_BACK = [(6, 20), (7, 20), (6, 21), (7, 21)]

# Legs, rows 26-30. b / B / n: near leg, x: far leg.
LEGS = {
    "stand": """
..........xx...bb...............
..........xx...bb...............
..........xx...bb...............
.........xxx..Bnb...............
.........xxxx.BBBn..............
""",
    "stride": """
..........xx..bb................
.........xx....bb...............
........xx......bb..............
.......xxx.......Bnb............
.......xxx.......BBBn...........
""",
    "down": """
..........xx...bb...............
..........xx...bb...............
.........xx....bb...............
........xxx....Bnb..............
.........xx....BBBn.............
""",
    "pass": """
...........xxbb.................
...........xxbb.................
..........xxxbb.................
..........xxxBnb................
.............BBBn...............
""",
    "stride2": """
..........bb..xx................
.........bb....xx...............
........bb......xx..............
.......Bnb.......xxx............
.......BBn.......xxxx...........
""",
    "down2": """
..........bb...xx...............
..........bb...xx...............
.........bb....xx...............
........Bnb....xxx..............
.........BB....xxxx.............
""",
    "pass2": """
...........bbxx.................
...........bbxx.................
..........Bnbxx.................
..........BBnxxx................
.............xxxx...............
""",
    "together": """
...........xxbb.................
...........xxbb.................
...........xxbb.................
..........xxBnb.................
..........xxBBBn................
""",
    "bent": """
................................
................................
.........xx..bb.................
........xxxx.Bnb................
........xxxx.BBBn...............
""",
    "dangle": """
.........xx.....bb..............
........xx.......bb.............
........xx.......bb.............
.......xxx.......Bnb............
.......xx........BBBn...........
""",
    "dangle2": """
..........xx...bb...............
.........xx.....bb..............
.........xx......bb.............
........xxx......Bnb............
........xx........BBBn..........
""",
}


def _legs(name):
    return pm.parse(LEGS[name].split())


def _dot(img, points, name):
    from palette import colour
    for x, y in points:
        if 0 <= x < 32 and 0 <= y < 32:
            img[y, x, :3] = colour(name)
            img[y, x, 3] = 255


def _clear(img, points):
    for x, y in points:
        img[y, x] = 0


def upper(eyes="open", hand="front"):
    """Head and cape as a 32 x 32 fill map (rows 0-25 used)."""
    img = pm.blank(32, 32)
    pm.over(img, pm.parse(UPPER), 0, 0)
    if eyes != "open":
        _dot(img, EYE, "skin2")
        if eyes == "shut":
            _dot(img, EYE_SHUT, "skin0")
        elif eyes == "cross":  # a little x
            _dot(img, [(19, 11), (21, 11), (20, 12), (19, 13), (21, 13)], "skin0")
    if hand == "front":
        _dot(img, HAND_FRONT, "skin2")
    elif hand == "ahead":
        _dot(img, HAND_AHEAD, "skin2")
        _dot(img, [(20, 19), (20, 20)], "red2")
    elif hand == "back":
        _dot(img, HAND_BACK, "skin1")
    return img


def arms_up(img, dy=0, spread=0):
    """Both arms raised beside the hood (red sleeves, hands on top)."""
    for side, x in (("far", 3 - spread), ("near", 23 + spread)):
        sleeve = "red1" if side == "far" else "red2"
        for y in range(5 + dy, 16 + dy):
            _dot(img, [(x, y), (x + 1, y)], sleeve)
        # shoulders: the sleeve bends in to meet the cape
        inward = 1 if side == "far" else -1
        for k in range(3):
            _dot(img, [(x + (k + 1) * inward + (1 if side == "far" else 0), 15 + dy + k),
                       (x + (k + 2) * inward + (1 if side == "far" else 0), 15 + dy + k)], sleeve)
        _dot(img, [(x, 3 + dy), (x + 1, 3 + dy), (x, 4 + dy), (x + 1, 4 + dy)],
             "skin1" if side == "far" else "skin2")
    return img


def figure(legs="stand", dy=0, eyes="open", hand="front", arms=None, legs_dy=0):
    img = pm.blank(32, 32)
    pm.over(img, _legs(legs), 0, 26 + legs_dy)
    up = upper(eyes, "none" if arms else hand)
    if arms:
        arms_up(up, **arms)
    pm.over(img, up, 0, dy)
    return img


def finish(img):
    return pm.outline(img)


def _stars(img, x, y):
    """Two small dizzy stars."""
    _dot(img, [(x, y), (x - 1, y + 1), (x + 1, y + 1), (x, y + 2), (x, y + 1)], "sun2")
    _dot(img, [(x + 6, y + 2), (x + 5, y + 3), (x + 7, y + 3), (x + 6, y + 4), (x + 6, y + 3)], "sun2")
    return img


def _puff(img, x, y):
    _dot(img, [(x, y), (x + 1, y), (x - 1, y + 1), (x, y + 1), (x + 1, y + 1), (x + 2, y + 1)], "cream1")
    return img


def _lying(face_down=True, eyes="shut"):
    """The standing figure turned to lie along the ground, feet left."""
    stand = figure("together", eyes=eyes, hand="none")
    if face_down:
        lying = pm.rot90(stand, -1)   # head to the right, face to the ground
    else:
        lying = pm.rot90(stand, 1)    # head to the left, face up
    ys, xs = np.nonzero(lying[:, :, 3])
    out = pm.blank(32, 32)
    pm.over(out, lying, 0, 30 - ys.max())
    return out


def _ground_shift(img, dx=0, rise=0):
    """Moves a lying pose so it rests on the bottom row (minus rise)."""
    ys, xs = np.nonzero(img[:, :, 3])
    return pm.shift(img, dx, 30 - rise - ys.max())


def frames():
    """All animations, as lists of finished 32 x 32 cells."""
    f = {}
    f["stand"] = [
        figure(),
        figure(dy=1, eyes="shut", legs="stand"),
        figure(),
    ]
    f["walk"] = [
        figure("stride", hand="ahead"),
        figure("down", dy=1, hand="front"),
        figure("pass", hand="back"),
        figure("stride2", hand="back"),
        figure("down2", dy=1, hand="front"),
        figure("pass2", hand="ahead"),
    ]
    # Tripping over a stone: catch, lean, dive, land face down, lie still.
    catch = figure("stride", hand="ahead", eyes="open")
    lean = pm.shear(figure("stride", hand="ahead", eyes="shut"), 0.25)
    flat = _ground_shift(_lying(True), dx=1)
    f["fall"] = [
        pm.shear(catch, 0.12),
        lean,
        _ground_shift(pm.rot90(figure("together", eyes="shut", hand="none"), -1), dx=-2, rise=7),
        flat,
        _puff(_puff(flat.copy(), 3, 26), 26, 27),
        _stars(flat.copy(), 18, 13),
    ]
    # Falling through the air: arms up, legs kicking.
    f["down"] = [
        figure("dangle", dy=1, arms={"dy": 0}, eyes="open"),
        figure("dangle2", dy=1, arms={"dy": 1, "spread": 1}, eyes="open"),
    ]
    # Walking into a wall: squeezed against it, recoil, sit down dizzy.
    hit = pm.squash(figure("together", eyes="shut", hand="none"), 29, 12)
    recoil = pm.shear(figure("stride", eyes="cross", hand="none"), -0.2)
    sit = figure("bent", dy=4, eyes="cross", hand="front", legs_dy=0)
    f["bump"] = [pm.shift(hit, 3, 0), recoil, _stars(sit, 14, 2)]
    # Crushed: squashed flatter and wider.
    base = figure("together", eyes="cross", hand="none")
    f["crush"] = [pm.squash(base, h, w) for h, w in ((26, 17), (19, 20), (12, 24), (8, 28))]
    # Run over by a rock: flinch, knocked onto her back, lying with stars.
    flinch = pm.shear(figure("together", eyes="shut", arms={"dy": 2}), -0.15)
    back = _lying(False)
    f["collision"] = [flinch, _ground_shift(back, dx=-1, rise=6), _stars(_ground_shift(back.copy(), dx=-1), 8, 14)]
    # Caught by a trap: a jump of fright, then sitting with a tear.
    fright = figure("together", dy=-1, eyes="shut", arms={"dy": 0, "spread": 1})
    sad = figure("bent", dy=4, eyes="shut", hand="front")
    _dot(sad, [(21, 18), (21, 19)], "sky2")
    f["trap_reaction"] = [fright, sad]
    f["land"] = [figure("bent", dy=3, hand="ahead"), figure("down", dy=1)]
    crouch = figure("bent", dy=5, eyes="shut", hand="front")
    f["crouch"] = [crouch]
    f["standup"] = [figure("bent", dy=3, eyes="open", hand="front"), figure("down", dy=1)]
    return {k: [finish(c) for c in v] for k, v in f.items()}


CELLS = {"stand": 3, "walk": 6, "fall": 6, "down": 2, "bump": 3, "crush": 4,
         "collision": 3, "trap_reaction": 2, "land": 2, "crouch": 1, "standup": 2}


def build(out):
    """Writes every strip of the heroine into out/graph/gamaMain/player."""
    all_frames = frames()
    for name, count in CELLS.items():
        cells = all_frames[name]
        assert len(cells) == count, name
        pm.save(pm.hstrip(cells), f"{out}/graph/gamaMain/player/{name}.png")
    return all_frames
