// SPDX-License-Identifier: MIT
#include "game/stageObject.h"

#include <array>

#include "game/animation.h"

namespace komorebi {

// The keys follow the order of objectLook's values, which index this array directly, so a new look
// needs its key at the same position.
const char* lookKey(objectLook look) {
    static constexpr const char* keys[objectLookCount] = {"signCenter", "meteo",    "rock",   "stone",   "switch",
                                                          "trap",       "trapAnim", "square", "triangle"};
    return keys[static_cast<std::size_t>(look)];
}

int lookLength(objectLook look) {
    // Built once, on the first call, by asking animationLength for each look's key in enum order.
    static const std::array<int, objectLookCount> lengths = [] {
        std::array<int, objectLookCount> table{};
        for (std::size_t i = 0; i < table.size(); ++i) table[i] = animationLength(lookKey(static_cast<objectLook>(i)));
        return table;
    }();
    return lengths[static_cast<std::size_t>(look)];
}

bool stageObject::operator==(const stageObject& o) const {
    // Floats are compared exactly, so objects whose positions differ only by rounding count as
    // different.
    return kind == o.kind && state == o.state && look == o.look && frameCounter == o.frameCounter &&
           speed == o.speed && x == o.x && y == o.y && targetY == o.targetY && top == o.top && bottom == o.bottom &&
           left == o.left && right == o.right;
}

// Every box ends at y + 16, and only its other sides depend on kind. The default is a 32 x 32
// square centred on (x, y): at (100, 50) it spans 84..116 across and 34..66 down.
void updateObjectBox(stageObject& object) {
    const float x = object.x;
    const float y = object.y;
    switch (object.kind) {
        case objectKind::stone:
            // A stone at (100, 50) gets a 4 x 5 strip at the cell's lower left: left 84, right 88,
            // top 61, bottom 66.
            object.top = y + 16.0F - 5.0F;
            object.bottom = y + 16.0F;
            object.left = x - 16.0F;
            object.right = x - 16.0F + 4.0F;
            break;
        case objectKind::switchKind:
            object.top = y + 4.0F;
            object.bottom = y + 16.0F;
            object.left = x - 10.0F;
            object.right = x + 9.0F;
            break;
        case objectKind::trap:
            object.top = y + 16.0F - 1.0F;
            object.bottom = y + 16.0F;
            object.left = x - 1.0F;
            object.right = x + 1.0F;
            break;
        default:
            object.top = y - 16.0F;
            object.bottom = y + 16.0F;
            object.left = x - 16.0F;
            object.right = x + 16.0F;
            break;
    }
}

}  // namespace komorebi
