#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes every picture, sound and story text of the game.

    /usr/bin/python3 tools/content/generate.py [OUTPUT_DATA_DIR]

Without an argument it writes into the repository's data/ folder. The output
depends only on this code: fixed seeds, no time stamps, so running it again
gives the same bytes.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cards  # noqa: E402
import cues  # noqa: E402
import ending  # noqa: E402
import english  # noqa: E402
import heroine  # noqa: E402
import music  # noqa: E402
import objects  # noqa: E402
import pixmap as pm  # noqa: E402
import scenery  # noqa: E402
import screens  # noqa: E402
import story  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data")
    out = os.path.abspath(out)

    heroine.build(out)
    objects.build(out)

    bg = f"{out}/graph/gamaMain/bg"
    far = scenery.far_layer()
    back = scenery.back_layer()
    front = scenery.front_layer()
    pm.save(far, f"{bg}/main_background1.png", opaque=True)
    pm.save(back, f"{bg}/main_backforest1.png")
    pm.save(front, f"{bg}/main_forest1.png")
    pm.save(scenery.back_layer(evening=True, seed=32), f"{bg}/main_backforest2.png")
    pm.save(scenery.front_layer(evening=True, seed=42), f"{bg}/main_forest2.png")

    screens.build(out, (far, back, front))
    ending.build(out)
    cards.build(out)
    story.build(out)
    english.build(out)
    music.build(out)
    cues.build(out)
    print(f"content written to {out}")


if __name__ == "__main__":
    main()
