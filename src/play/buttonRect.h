// SPDX-License-Identifier: MIT
// A clickable screen rectangle; every edge belongs to it.
#pragma once

namespace komorebi {

struct buttonRect {
    float top = 0.0F;
    float bottom = 0.0F;
    float left = 0.0F;
    float right = 0.0F;
    bool contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

}  // namespace komorebi
