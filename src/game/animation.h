// SPDX-License-Identifier: MIT
// Animation progress: every animated picture is a strip whose counter runs
// from 0 to its length - 1 and holds there. The rules read when a strip has
// run to its end (a failure is counted then), so the counters are part of
// the stage in play and advance whether or not anything is drawn.
#pragma once

#include <string_view>

namespace komorebi {

// Frames of the animation registered under a picture key; 0 for a still picture.
int animationLength(std::string_view pictureKey);

// One frame on: returns true once the counter holds on the strip's last frame.
// A still picture (length 0) never ends.
inline bool advanceAnimation(int& counter, int length) {
    if (length == 0) return false;
    ++counter;
    if (counter >= length) {
        counter = length - 1;
        return true;
    }
    return false;
}

}  // namespace komorebi
