// SPDX-License-Identifier: MIT
#include "app/muteMark.h"

namespace komorebi {

void drawMuteMark(platform& target) {
    const unsigned dark = target.colourFromRgb(20, 20, 20);
    const unsigned light = target.colourFromRgb(250, 250, 240);
    const unsigned red = target.colourFromRgb(230, 70, 60);
    // Under the stage's line in the corner, so neither hides the other.
    constexpr int top = 30;
    target.drawBox(596, top, 636, top + 22, dark, 150);
    // The speaker: a body and a cone widening to the right.
    target.drawBox(601, top + 8, 606, top + 14, light, 255);
    target.drawBox(606, top + 6, 608, top + 16, light, 255);
    target.drawBox(608, top + 4, 610, top + 18, light, 255);
    // Struck through by a cross.
    for (int i = 0; i < 11; ++i) {
        target.drawBox(615 + i, top + 5 + i, 617 + i, top + 7 + i, red, 255);
        target.drawBox(625 - i, top + 5 + i, 627 - i, top + 7 + i, red, 255);
    }
}

}  // namespace komorebi
