// SPDX-License-Identifier: MIT
// The game's screen: its size in pixels, the one place it is written, and the
// rectangles laid out on it (buttons, menu items).
#pragma once

namespace komorebi {

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;

// A rectangle on the screen in pixels; every edge belongs to it.
struct screenRect {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
    bool contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    float centreX() const { return (left + right) / 2.0F; }
    float centreY() const { return (top + bottom) / 2.0F; }
};

// A rectangle of whole pixels by corner and size: a picture's part, a place in a canvas or a window.
struct pixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const pixelRect&) const = default;
};

}  // namespace komorebi
