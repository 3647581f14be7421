# SPDX-License-Identifier: MIT
"""The English edition: every picture with words drawn again in English, in
the same frames, colours and face, and the English opening and ending. All
of it goes to en/ beside the Japanese data, mirroring its folders; the game
reads a file there instead of the Japanese one when it plays in English.
"""
import os

import cards
import ending
import pixmap as pm
import screens

# English words of every picture with words, by its path under graph/. One
# line a picture; a name whose Japanese picture is not drawn (yet) is
# skipped, so the overlay never holds a picture the game does not know.
LABELS = {
    "title/title.png": ("Onward!", "Komorebi"),
    "title/game_start.png": "Play",
    "title/game_end.png": "Quit",
    "title/game_continue.png": "Continue",
    "title/game_bonus.png": "Bonus",
    "gamaMain/pause/pause.png": "Paused",
    "gamaMain/pause/title_back.png": "Back to Title",
    "gamaMain/gameover/gameover_logo.png": "Game Over",
    "gamaMain/gameover/continue.png": "Continue",
    "gamaMain/gameover/gameover.png": "To Title",
    "ending/ending_word.png": "The End",
    "gamaMain/etc/cause_wall.png": "Bumped into a wall",
    "gamaMain/etc/cause_block.png": "Hit by a block",
    "gamaMain/etc/cause_rock.png": "Run over by a rock",
    "gamaMain/etc/cause_meteor.png": "Hit by a meteor",
    "gamaMain/etc/cause_stone.png": "Tripped on a stone",
    "gamaMain/etc/cause_trap.png": "Caught in a trap",
    "gamaMain/etc/cause_fall.png": "Fell down",
    "gamaMain/etc/stage_clear.png": "Stage cleared!",
    "gamaMain/etc/blocks_used.png": "Blocks used",
}

# One page per line, as the Japanese opening.
OPENING = [
    "At the edge of the forest there lived a little girl named Komorebi.",
    "One day a letter came from her grandma, who lived deep in the woods.",
    "\"I've just baked a pie. Come and visit me!\"",
    "Komorebi was a curious girl who could only walk straight ahead.",
    "Left click drops a square block; right click drops a ramp.",
    "Build her a path with blocks, and lead her deep into the woods!",
]

# Each line with its marker, as the Japanese ending: "0" an ordinary line,
# "1" the walk to the house follows, "2" the credits follow.
ENDING = [
    ("Out of the woods, Komorebi saw a little house.", "0"),
    ("A sweet smell of pie drifted from the chimney.", "0"),
    ("Grandma was waving to her from the window.", "0"),
    ("\"Grandma, I'm here!\"", "1"),
    ("And that was the end of Komorebi's little journey.", "2"),
]

# Letters are typed one byte each and drawn 8 pixels wide from x = 5 in a
# 640-pixel box: 70 leaves room at the right for the box's sprig.
MAX_CHARS = 70


def _line(text):
    data = text.encode("ascii")
    assert all(0x20 <= b < 0x7F for b in data), text
    assert len(data) <= MAX_CHARS, (len(data), text)
    return data


def opening_bytes():
    return b"".join(_line(p) + b"\r\n" for p in OPENING)


def ending_bytes():
    return b"".join(_line(t) + m.encode("ascii") + b"\r\n" for t, m in ENDING)


def worded():
    """Every Japanese picture with words: path -> its drawing function."""
    table = {}
    for source in (screens.WORDED, ending.WORDED, cards.WORDED):
        for path, (draw, _) in source.items():
            table[path] = draw
    return table


def build(out):
    en = f"{out}/en"
    for path, draw in sorted(worded().items()):
        assert path in LABELS, f"no English words for {path}"
        pm.save(draw(LABELS[path]), f"{en}/graph/{path}")
    os.makedirs(f"{en}/text", exist_ok=True)
    with open(f"{en}/text/opening", "wb") as f:
        f.write(opening_bytes())
    with open(f"{en}/text/ending", "wb") as f:
        f.write(ending_bytes())
