// SPDX-License-Identifier: MIT
// Gamepads through SDL's game controller API: opened when plugged in, closed
// when pulled out, their buttons and left stick gathered into one padState.
#pragma once

#include <map>
#include <memory>

#include "platform/input/padInput.h"

union SDL_Event;
struct _SDL_GameController;

namespace komorebi {

class scriptedPad;

class sdlGamepads {
public:
    sdlGamepads();
    ~sdlGamepads();
    sdlGamepads(const sdlGamepads&) = delete;
    sdlGamepads& operator=(const sdlGamepads&) = delete;

    // After SDL_Init; a machine without the subsystem simply has no pads.
    void start();
    void stop();
    // Before each poll's events: a scripted pad (KOMOREBI_TEST_PAD, for the
    // window tests) makes this poll's changes.
    void beforePoll();
    // True when the event was a pad's (taken into state()).
    bool handleEvent(const SDL_Event& event);
    padState& state() { return state_; }
    int connected() const { return static_cast<int>(open_.size()); }

private:
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
    padState state_;
    std::unique_ptr<scriptedPad> scripted_;
    bool started_ = false;
};

}  // namespace komorebi
