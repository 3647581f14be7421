// SPDX-License-Identifier: MIT
// A gimmick or a placed block.
#pragma once

#include <cstdint>

namespace komorebi {

// Gimmicks carry their cell code; placed blocks have codes of their own.
enum class objectKind : std::int32_t {
    signCenter = 6,
    meteo = 9,
    rock = 10,
    stone = 11,
    switchKind = 12,
    trap = 13,
    coveredTriangle = 97,  // a ramp with another ramp on it: a square to her
    square = 98,
    triangle = 99,
};

enum class objectState : std::int32_t {
    resting = 0,
    falling = 1,
    rollingLeft = 3,
    finished = 99,  // landed, stopped, pressed, sprung or passed
};

// The picture an object shows.
enum class objectLook : std::uint8_t { signCenter, meteo, rock, stone, switchOff, trap, trapAnim, square, triangle };

inline constexpr int objectLookCount = 9;

// Picture key of a look, as the picture list names it.
const char* lookKey(objectLook look);
// Animation length of a look's picture; 0 for a still one.
int lookLength(objectLook look);

struct stageObject {
    objectKind kind = objectKind::square;
    objectState state = objectState::resting;
    objectLook look = objectLook::square;
    int frameCounter = 0;
    // The animation frame each of the frame's two showings used (the second
    // only while she is failing); for the view.
    int shownFrame[2] = {0, 0};
    float speed = 0.0F;
    float x = 0.0F;
    float y = 0.0F;
    float targetY = 0.0F;
    float top = 0.0F;
    float bottom = 0.0F;
    float left = 0.0F;
    float right = 0.0F;

    // Equal objects behave alike from now on: the shown frames do not count.
    bool operator==(const stageObject& other) const;
};

// Recomputes the box from x, y and kind.
void updateObjectBox(stageObject& object);

}  // namespace komorebi
