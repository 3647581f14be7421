// A gimmick or a placed block.
#pragma once

#include <string>

namespace komorebi {

namespace kind {
inline constexpr int centreSign = 6;
inline constexpr int meteo = 9;
inline constexpr int rock = 10;
inline constexpr int stone = 11;
inline constexpr int switchKind = 12;
inline constexpr int trap = 13;
inline constexpr int coveredTriangle = 97;
inline constexpr int square = 98;
inline constexpr int triangle = 99;
}  // namespace kind

namespace objectState {
inline constexpr int resting = 0;
inline constexpr int falling = 1;
inline constexpr int rollingLeft = 3;
inline constexpr int finished = 99;
}  // namespace objectState

struct stageObject {
    int kind = 0;
    int frameCounter = 0;
    int state = 0;
    float speed = 0.0F;
    std::string key;
    float x = 0.0F;
    float y = 0.0F;
    float targetY = 0.0F;
    float top = 0.0F;
    float bottom = 0.0F;
    float left = 0.0F;
    float right = 0.0F;
};

// Recomputes the box from x, y and kind.
void updateObjectBox(stageObject& object);

}  // namespace komorebi
