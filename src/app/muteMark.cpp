// SPDX-License-Identifier: MIT
#include "app/muteMark.h"

namespace komorebi {

void drawMuteMark(platform& target) {
    const unsigned dark = target.colourFromRgb(20, 20, 20);
    const unsigned light = target.colourFromRgb(250, 250, 240);
    const unsigned red = target.colourFromRgb(230, 70, 60);
    target.drawBox(596, 4, 636, 26, dark, 150);
    // The speaker: a body and a cone widening to the right.
    target.drawBox(601, 12, 606, 18, light, 255);
    target.drawBox(606, 10, 608, 20, light, 255);
    target.drawBox(608, 8, 610, 22, light, 255);
    // Struck through by a cross.
    for (int i = 0; i < 11; ++i) {
        target.drawBox(615 + i, 9 + i, 617 + i, 11 + i, red, 255);
        target.drawBox(625 - i, 9 + i, 627 - i, 11 + i, red, 255);
    }
}

}  // namespace komorebi
