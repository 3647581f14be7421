# SPDX-License-Identifier: MIT
"""The one palette of the game. Every picture uses only these colours.

Ramps run dark to light; index 0 of a ramp is its outline colour.
"""

RAMPS = {
    # leaf greens
    "leaf": ["#1c3320", "#2d5a32", "#4a8a3c", "#7bb84a", "#b8df6e"],
    # bark and earth
    "bark": ["#2a1c14", "#4d3222", "#7a5234", "#a87a4b", "#d6ad72"],
    # sky and the blue flowers
    "sky": ["#2c4a86", "#4f7fcf", "#8fbfe6", "#d3ecee"],
    # sunlight
    "sun": ["#b7822c", "#eabd4c", "#f9e08a", "#fff6d2"],
    # skin
    "skin": ["#7a3e2c", "#e3a27c", "#f8d4b2"],
    # the heroine's hood, berries
    "red": ["#4e1326", "#9c263a", "#d6474a", "#f2866c"],
    # stone and metal
    "stone": ["#2b2c33", "#585c66", "#8c9198", "#c6cac8"],
    # evening forest
    "night": ["#121a24", "#1d2b38", "#2b4347", "#3f6354"],
    "dusk": ["#5a3b60", "#b9657a", "#f0a474"],
    # cream for UI and paper, ink for text outlines
    "cream": ["#e8d5a6", "#fff2cf", "#ffffff"],
}
INK = "#1f1a12"


def rgb(hexcode):
    hexcode = hexcode.lstrip("#")
    return tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))


def colour(name):
    """'leaf3' -> rgb of ramp 'leaf' shade 3; 'ink' -> the ink colour."""
    if name == "ink":
        return rgb(INK)
    ramp = name.rstrip("0123456789")
    return rgb(RAMPS[ramp][int(name[len(ramp):])])


def all_colours():
    out = [rgb(INK)]
    for shades in RAMPS.values():
        out.extend(rgb(c) for c in shades)
    return out


def outline_of(rgb_value):
    """Darkest shade of the ramp a colour belongs to (ink for unknown)."""
    for shades in RAMPS.values():
        if any(rgb(c) == rgb_value for c in shades):
            return rgb(shades[0])
    return rgb(INK)
