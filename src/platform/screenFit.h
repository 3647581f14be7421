// SPDX-License-Identifier: MIT
// Where the 640 x 480 picture lies in a window of any size, by scale mode.
#pragma once

#include "platform/platform.h"
#include "platform/screen.h"

namespace komorebi {

// Centred in the window. Whole: the largest whole multiple that fits (a
// window smaller than the picture gets the fit instead of a cut picture).
// Fit: as large as the window allows, the picture's shape kept.
pixelRect pictureRect(int windowWidth, int windowHeight, scaleMode mode);

// Whether the picture in such a window is drawn at a whole multiple.
bool drawnWhole(int windowWidth, int windowHeight, scaleMode mode);

}  // namespace komorebi
