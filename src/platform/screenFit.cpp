// SPDX-License-Identifier: MIT
#include "platform/screenFit.h"

#include <algorithm>

#include "platform/screen.h"

namespace komorebi {

bool drawnWhole(int windowWidth, int windowHeight, scaleMode mode) {
    return mode == scaleMode::whole && windowWidth >= screenWidth && windowHeight >= screenHeight;
}

pictureArea pictureRect(int windowWidth, int windowHeight, scaleMode mode) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    pictureArea picture;
    if (drawnWhole(windowWidth, windowHeight, mode)) {
        const int scale = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
        picture.width = screenWidth * scale;
        picture.height = screenHeight * scale;
    } else if (static_cast<long long>(windowWidth) * screenHeight >= static_cast<long long>(windowHeight) * screenWidth) {
        // Wider than the picture: bars left and right.
        picture.height = windowHeight;
        picture.width = static_cast<int>(static_cast<long long>(windowHeight) * screenWidth / screenHeight);
    } else {
        picture.width = windowWidth;
        picture.height = static_cast<int>(static_cast<long long>(windowWidth) * screenHeight / screenWidth);
    }
    picture.x = (windowWidth - picture.width) / 2;
    picture.y = (windowHeight - picture.height) / 2;
    return picture;
}

}  // namespace komorebi
