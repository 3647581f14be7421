// SPDX-License-Identifier: MIT
// What the player holds and has just done, kept between polls: both backends
// fill one of these and answer the platform's input queries from it.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "platform/platform.h"

namespace komorebi {

struct inputState {
    int mouseX = 0;
    int mouseY = 0;
    int buttons = 0;  // held: mouseLeft | mouseRight | mouseMiddle
    bool space = false;
    std::array<bool, 256> keys{};  // held besides space, by scan code (keyNames)
    int wheel = 0;                 // notches not yet taken
    // Esc, a lost focus or a minimise: the pause key, for one poll.
    bool pausePulse = false;
    bool minimised = false;
    unsigned hostPressed = 0;  // bits by hostKey: pressed in the last poll
    unsigned hostHeld = 0;
    // What a gamepad adds: keys it holds in a menu, mouse buttons it holds in play.
    std::array<bool, 256> padKeys{};
    int padButtons = 0;

    static constexpr unsigned hostBit(hostKey key) { return 1U << static_cast<unsigned>(key); }
    bool keyHeld(int keyCode) const {
        if (keyCode == keySpace) return space || pausePulse;
        return keyCode > 0 && keyCode < static_cast<int>(keys.size()) &&
               (keys[static_cast<std::size_t>(keyCode)] || padKeys[static_cast<std::size_t>(keyCode)]);
    }
    int heldButtons() const { return buttons | padButtons; }
    void setKey(int keyCode, bool down) {
        if (keyCode > 0 && keyCode < static_cast<int>(keys.size())) keys[static_cast<std::size_t>(keyCode)] = down;
    }
    int takeWheel() { return std::exchange(wheel, 0); }
    bool hostKeyPressed(hostKey key) const { return (hostPressed & hostBit(key)) != 0; }
    bool hostKeyHeld(hostKey key) const { return (hostHeld & hostBit(key)) != 0; }
};

}  // namespace komorebi
