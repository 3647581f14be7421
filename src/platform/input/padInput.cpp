// SPDX-License-Identifier: MIT
#include "platform/input/padInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/keyNames.h"
#include "platform/screen.h"

namespace komorebi {

namespace {

// Indexed by padButton value, so the order must follow the enum; padButtonFromName turns a match's
// index back into the button.
constexpr const char* buttonNames[] = {"a",  "b",     "x",  "y",    "back", "start",
                                       "leftshoulder", "rightshoulder", "up", "down", "left", "right"};
static_assert(std::size(buttonNames) == static_cast<std::size_t>(padButton::count));

constexpr std::size_t at(padButton button) { return static_cast<std::size_t>(button); }

// The fastest pointer: across the screen in about a second.
constexpr float fastestStep = 10.0F;
// The d-pad's top speed in pixels per poll, reached at dpadFrames 29, since 1 + (29-1)/4 = 8.
constexpr float dpadFastest = 8.0F;
// Polls of d-pad at each speed before the next: four polls at 1 px, four at 2 px...
constexpr int dpadRamp = 4;

}  // namespace

// Sets pressedNow as well as held, so a button pressed and released before the next applyPad is
// still seen for one poll.
void padState::press(padButton button) {
    held[at(button)] = true;
    pressedNow[at(button)] = true;
}

void padState::release(padButton button) { held[at(button)] = false; }

void padState::releaseAll() {
    held.fill(false);
    pressedNow.fill(false);
    stickX = 0;
    stickY = 0;
}

// Frames 1 to 4 give 1 px, 5 to 8 give 2 px, and so on up to dpadFastest; 0 or less gives no move.
float dpadStep(int dpadFrames) {
    if (dpadFrames < 1) return 0.0F;
    return std::min(dpadFastest, static_cast<float>(1 + (dpadFrames - 1) / dpadRamp));
}

// Within the dead zone the step is 0. Beyond it, the fraction of the usable travel is squared:
// about halfway, at 20384, part is about 0.5 and the step about 2.5 px; at 32767 it is 10 px.
// copysign keeps the deflection's direction, and min caps -32768 to stickLimit.
float stickStep(int deflection) {
    const int size = std::abs(deflection);
    if (size <= stickDeadZone) return 0.0F;
    const float part = static_cast<float>(std::min(size, stickLimit) - stickDeadZone) /
                       static_cast<float>(stickLimit - stickDeadZone);
    return std::copysign(fastestStep * part * part, static_cast<float>(deflection));
}

// A press counts only when pressedNow is set and the button was not held at the previous poll. Any
// such press raises the skip host key in both modes. padKeys and padButtons are rebuilt from
// nothing each call, so a released button drops out. Because wasHeld is refreshed and pressedNow
// cleared at the end, the call belongs once per poll, after the pad's events.
bool applyPad(padState& pad, inputState& input, padMode mode, const padBindings& bindings) {
    // A press let go within the same poll still counts as held for it.
    const auto down = [&](padButton button) { return pad.held[at(button)] || pad.pressedNow[at(button)]; };
    const auto pressed = [&](padButton button) { return pad.pressedNow[at(button)] && !pad.wasHeld[at(button)]; };
    bool anyPress = false;
    for (std::size_t i = 0; i < pad.held.size(); ++i) anyPress = anyPress || (pad.pressedNow[i] && !pad.wasHeld[i]);
    if (anyPress) input.hostPressed |= inputState::hostBit(hostKey::skip);

    input.padKeys.fill(false);
    input.padButtons = 0;
    bool moved = false;
    // The ramp is reset in menus, so play always starts the d-pad at one pixel. Past the dead zone
    // the stick acts as the arrows.
    if (mode == padMode::menu) {
        pad.dpadFrames = 0;
        const auto key = [&](int code, bool on) { input.padKeys[static_cast<std::size_t>(code)] = on; };
        key(keys::up, down(padButton::up) || pad.stickY < -stickDeadZone);
        key(keys::down, down(padButton::down) || pad.stickY > stickDeadZone);
        key(keys::left, down(padButton::left) || pad.stickX < -stickDeadZone);
        key(keys::right, down(padButton::right) || pad.stickX > stickDeadZone);
        key(keys::enter, down(bindings.choose));
        key(keys::escape, down(bindings.back) || down(bindings.pause));
        // Buttons no menu binding took: X watches a replay on the stage select, the shoulders turn pages.
        const auto free = [&](padButton button) {
            // A button bound to choose, back or pause does only that: if choose is x, X never
            // gives the 'w' key.
            return button != bindings.choose && button != bindings.back && button != bindings.pause && down(button);
        };
        key(keys::letter('w'), free(padButton::x));
        key(keys::pageUp, free(padButton::leftShoulder));
        key(keys::pageDown, free(padButton::rightShoulder));
    } else {
        if (down(bindings.square)) input.padButtons |= mouseLeft;
        if (down(bindings.ramp)) input.padButtons |= mouseRight;
        // Pause pulses once on a new press, not on every poll while the button is held.
        if (pressed(bindings.pause)) input.pausePulse = true;
        const int dx = (down(padButton::right) ? 1 : 0) - (down(padButton::left) ? 1 : 0);
        const int dy = (down(padButton::down) ? 1 : 0) - (down(padButton::up) ? 1 : 0);
        // Centring the d-pad, or holding opposite directions so that dx and dy are both 0,
        // restarts the ramp.
        pad.dpadFrames = dx != 0 || dy != 0 ? pad.dpadFrames + 1 : 0;
        const float step = dpadStep(pad.dpadFrames);
        pad.carryX += static_cast<float>(dx) * step + stickStep(pad.stickX);
        pad.carryY += static_cast<float>(dy) * step + stickStep(pad.stickY);
        // trunc takes whole pixels toward zero and leaves the signed fraction in the carry: 1.75
        // moves 1 and keeps 0.75, while -0.5 moves nothing.
        const int wholeX = static_cast<int>(std::trunc(pad.carryX));
        const int wholeY = static_cast<int>(std::trunc(pad.carryY));
        pad.carryX -= static_cast<float>(wholeX);
        pad.carryY -= static_cast<float>(wholeY);
        if (wholeX != 0 || wholeY != 0) {
            // The pointer is clamped to the screen. Pushing against an edge reports no move, yet
            // the carry has still been spent.
            const int x = std::clamp(input.mouseX + wholeX, 0, screenWidth - 1);
            const int y = std::clamp(input.mouseY + wholeY, 0, screenHeight - 1);
            moved = x != input.mouseX || y != input.mouseY;
            input.mouseX = x;
            input.mouseY = y;
        }
    }
    // Copies held rather than pressedNow, so a press-and-release within one poll is not remembered
    // as held.
    for (std::size_t i = 0; i < pad.held.size(); ++i) pad.wasHeld[i] = pad.held[i];
    pad.pressedNow.fill(false);
    return moved;
}

// count maps to an empty name instead of indexing past the table.
const char* padButtonName(padButton button) {
    return button == padButton::count ? "" : buttonNames[at(button)];
}

// Exact, case-sensitive match; an unknown name returns false and leaves button as it was.
bool padButtonFromName(std::string_view name, padButton& button) {
    for (std::size_t i = 0; i < std::size(buttonNames); ++i) {
        if (name == buttonNames[i]) {
            button = static_cast<padButton>(i);
            return true;
        }
    }
    return false;
}

}  // namespace komorebi
