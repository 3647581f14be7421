// SPDX-License-Identifier: MIT
// The cells of a stage: 32 x 32 pixels each, row 0 on top.
#pragma once

#include <cstdint>

#include "resource/stageFiles.h"

namespace komorebi {

inline constexpr int cellSize = 32;

// Cell codes as the stage files write them.
enum class cell : std::int32_t {
    empty = 0,
    ground1 = 1,      // floor and wall
    ground2 = 2,      // earth: wall only
    fakeGround1 = 3,  // she falls through
    fakeGround2 = 4,  // a wall only rocks see
    signStart = 5,
    signCenter = 6,  // the checkpoint
    signEnd = 7,
    speedUp = 8,
    meteo = 9,
    rock = 10,
    stone = 11,
    switchCell = 12,
    trap = 13,
};

inline cell cellCode(std::int32_t code) { return static_cast<cell>(code); }

// Floors carry her, blocks and gimmicks.
inline bool isFloor(cell code) { return code == cell::ground1 || code == cell::speedUp; }

// Cell index of a world coordinate: truncation toward zero, then / 32.
inline int cellOf(float coordinate) { return static_cast<int>(coordinate) / cellSize; }

}  // namespace komorebi
