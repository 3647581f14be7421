// SPDX-License-Identifier: MIT
// Where the 640 x 480 picture lies in a window of any size, by scale mode.
#pragma once

#include "platform/platform.h"

namespace komorebi {

struct pictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const pictureArea&) const = default;
};

// Centred in the window. Whole: the largest whole multiple that fits (a
// window smaller than the picture gets the fit instead of a cut picture).
// Fit: as large as the window allows, the picture's shape kept.
pictureArea pictureRect(int windowWidth, int windowHeight, scaleMode mode);

// Whether the picture in such a window is drawn at a whole multiple.
bool drawnWhole(int windowWidth, int windowHeight, scaleMode mode);

}  // namespace komorebi
