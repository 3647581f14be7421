// SPDX-License-Identifier: MIT
// A gamepad turned into what the game already reads: in a menu the arrows,
// Enter and Esc; in play the pointer, moved by stick and d-pad, and the mouse
// buttons. Both backends feed one of these their pad's events.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/input/inputState.h"
#include "platform/platform.h"

namespace komorebi {

// The stick's travel either way, and the part of it that is rest.
inline constexpr int stickLimit = 32767;
inline constexpr int stickDeadZone = 8000;

struct padState {
    std::array<bool, static_cast<std::size_t>(padButton::count)> held{};
    std::array<bool, static_cast<std::size_t>(padButton::count)> pressedNow{};  // in this poll, maybe let go again
    std::array<bool, static_cast<std::size_t>(padButton::count)> wasHeld{};     // at the previous poll
    int stickX = 0;  // -stickLimit .. stickLimit, right and down positive
    int stickY = 0;
    int dpadFrames = 0;  // polls the d-pad has pushed the pointer for
    float carryX = 0.0F;  // the pointer's moves below a pixel, kept
    float carryY = 0.0F;

    void press(padButton button);
    void release(padButton button);
    void releaseAll();
};

// The pointer's move for one poll: by the d-pad held for `dpadFrames` polls
// (one pixel at first, for aiming, faster the longer it is held), or by the
// stick's deflection (slow near the rest, quick at the edge).
float dpadStep(int dpadFrames);
float stickStep(int deflection);

// Applies the pad to the input for one poll; true when it moved the pointer.
bool applyPad(padState& pad, inputState& input, padMode mode, const padBindings& bindings);

// The settings' and the input script's names of the buttons ("a", "start", "up").
const char* padButtonName(padButton button);
bool padButtonFromName(std::string_view name, padButton& button);

}  // namespace komorebi
