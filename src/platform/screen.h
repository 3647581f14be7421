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

}  // namespace komorebi
