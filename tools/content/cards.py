# SPDX-License-Identifier: MIT
"""The words the play-through shows beside the stage: what made her fail,
the stage cleared, the blocks used, and the question before the story."""
import screens

CREAM = ["cream2", "cream1", "cream1", "cream0"]
SUN = ["sun3", "sun2", "sun2", "sun1", "sun1"]


def cause_words(label):
    """One line under the lives: what happened, in cream on a leaf shadow."""
    return screens.big_word(label, 360, 52, 30, CREAM, bold=1)


def cleared_words(label):
    return screens.big_word(label, 440, 84, 54, SUN)


def small_words(label):
    return screens.big_word(label, 240, 36, 22, CREAM, bold=1)


# Every picture with words of this file, by its path under graph/: how it is
# drawn, and its Japanese words (english.py has the English ones).
WORDED = {
    "gamaMain/etc/cause_wall.png": (cause_words, "かべにぶつかった"),
    "gamaMain/etc/cause_block.png": (cause_words, "ブロックにあたった"),
    "gamaMain/etc/cause_rock.png": (cause_words, "岩にはねられた"),
    "gamaMain/etc/cause_meteor.png": (cause_words, "いん石にあたった"),
    "gamaMain/etc/cause_stone.png": (cause_words, "石につまずいた"),
    "gamaMain/etc/cause_trap.png": (cause_words, "わなにかかった"),
    "gamaMain/etc/cause_fall.png": (cause_words, "おちてしまった"),
    "gamaMain/etc/stage_clear.png": (cleared_words, "ステージクリア！"),
    "gamaMain/etc/blocks_used.png": (small_words, "つかったブロック"),
}


def build(out):
    for path, (draw, words) in WORDED.items():
        screens.pm.save(draw(words), f"{out}/graph/{path}")
