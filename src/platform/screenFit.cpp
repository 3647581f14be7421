// SPDX-License-Identifier: MIT
#include "platform/screenFit.h"

#include <algorithm>

#include "platform/screen.h"

namespace komorebi {

// Whole is kept only when the window holds at least one full 640 x 480 picture; a smaller window
// falls back to fit.
bool drawnWhole(int windowWidth, int windowHeight, scaleMode mode) {
    return mode == scaleMode::whole && windowWidth >= screenWidth && windowHeight >= screenHeight;
}

pixelRect pictureRect(int windowWidth, int windowHeight, scaleMode mode) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    pixelRect picture;
    if (drawnWhole(windowWidth, windowHeight, mode)) {
        // Example: 1920 x 1080 in whole mode gives min(3, 2) = 2, so the picture is 1280 x 960 at
        // (320, 60).
        const int scale = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
        picture.w = screenWidth * scale;
        picture.h = screenHeight * scale;
    } else if (static_cast<long long>(windowWidth) * screenHeight >= static_cast<long long>(windowHeight) * screenWidth) {
        // Wider than the picture: bars left and right.
        picture.h = windowHeight;
        // The products are taken in long long so a large window cannot overflow int. Example: 1920
        // x 1080 in fit mode gives 1440 x 1080 at (240, 0).
        picture.w = static_cast<int>(static_cast<long long>(windowHeight) * screenWidth / screenHeight);
    } else {
        picture.w = windowWidth;
        picture.h = static_cast<int>(static_cast<long long>(windowWidth) * screenHeight / screenWidth);
    }
    picture.x = (windowWidth - picture.w) / 2;
    picture.y = (windowHeight - picture.h) / 2;
    return picture;
}

}  // namespace komorebi
