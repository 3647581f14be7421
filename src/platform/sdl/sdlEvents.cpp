// SPDX-License-Identifier: MIT
// The window's events: mouse, keys, focus and minimising, turned into the input state.
#include "platform/sdl/sdlPlatform.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/input/keyNames.h"
#include "platform/sound/soundCore.h"
#include "platform/stopSignal.h"

namespace komorebi {

namespace {

// A key's code by the table's names: SDL's own key names, lowercased; 0 for a key the table lacks.
std::size_t keyIndex(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int code = keyCodeFromName(name);
    return code > 0 && code < 256 ? static_cast<std::size_t>(code) : 0;
}

// The keys the game answers itself, by SDL's key names (lowercase).
struct hostBinding {
    SDL_Keycode key;
    hostKey host;
};
constexpr hostBinding hostBindings[] = {
    {SDLK_m, hostKey::mute},
    {SDLK_f, hostKey::fastForward},
};

}  // namespace

void sdlPlatform::updateMouse(int windowX, int windowY) {
    // Map through the letter-box by hand: positions in the bars come out
    // beyond 0..639 / 0..479, as clicks outside the original window would.
    float x = 0.0F;
    float y = 0.0F;
    SDL_RenderWindowToLogical(renderer_, windowX, windowY, &x, &y);
    input_.mouseX = static_cast<int>(std::floor(x));
    input_.mouseY = static_cast<int>(std::floor(y));
}

int sdlPlatform::processMessages() {
    // A press and its release seen in one poll (a short tap) still count as
    // held for one frame, or the game, which reads the held state once a
    // frame, would miss the click.
    input_.buttons &= ~lateRelease_;
    if (lateSpaceRelease_) input_.space = false;
    lateRelease_ = 0;
    lateSpaceRelease_ = false;
    input_.pausePulse = false;
    input_.hostPressed = 0;
    int pressedNow = 0;
    for (std::size_t code = 0; code < input_.keys.size(); ++code) {
        if (lateKeyRelease_[code]) input_.keys[code] = false;
    }
    lateKeyRelease_.fill(false);
    keysPressedNow_.fill(false);
    bool spacePressedNow = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event, pressedNow, spacePressedNow);
    // The frame that saw the minimise runs, so that play switches to its pause; then nothing runs until she is back.
    if (input_.minimised && !input_.pausePulse) waitWhileMinimised();
    if (stopSignalReceived() != 0) closing_ = true;
    if (observer_ != nullptr)
        observer_->frameInput(input_.mouseX, input_.mouseY, input_.buttons, input_.space || input_.pausePulse,
                              input_.keyHeld(keys::enter));
    return closing_ ? 1 : 0;
}

void sdlPlatform::keepOpen() {
    if (stopSignalReceived() == 0) closing_ = false;
}

void sdlPlatform::waitWhileMinimised() {
    const bool sound = audio_ && audio_->hasDevice();
    if (sound) Mix_Pause(-1);
    int pressedNow = 0;
    bool spacePressedNow = false;
    while (input_.minimised && !closing_ && stopSignalReceived() == 0) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 0) handleEvent(event, pressedNow, spacePressedNow);
    }
    if (sound) Mix_Resume(-1);
    // What was pressed while away is not play.
    input_.pausePulse = false;
    input_.hostPressed = 0;
}

void sdlPlatform::handleEvent(const SDL_Event& event, int& pressedNow, bool& spacePressedNow) {
    switch (event.type) {
    case SDL_QUIT: closing_ = true; break;
    case SDL_KEYDOWN: {
        // Alt+Enter is the window's: the game does not see an Enter (that skips screens).
        const bool altEnter = event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
        if (event.key.keysym.sym == SDLK_F11 || altEnter) {
            if (event.key.repeat == 0) toggleFullscreen();
        }
        if (const std::size_t code = keyIndex(event.key.keysym.sym); code != 0 && !altEnter) {
            input_.keys[code] = true;
            keysPressedNow_[code] = true;
            lateKeyRelease_[code] = false;
        }
        if (event.key.keysym.scancode == SDL_SCANCODE_SPACE) {
            input_.space = true;
            spacePressedNow = true;
        }
        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) input_.pausePulse = true;
        if (event.key.repeat == 0) input_.hostPressed |= inputState::hostBit(hostKey::skip);
        for (const hostBinding& binding : hostBindings) {
            if (event.key.keysym.sym != binding.key || (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0) continue;
            if (event.key.repeat == 0) input_.hostPressed |= inputState::hostBit(binding.host);
            input_.hostHeld |= inputState::hostBit(binding.host);
        }
        break;
    }
    case SDL_KEYUP:
        // A key pressed and let go between two frames is still seen held for one, as the space bar is.
        if (const std::size_t code = keyIndex(event.key.keysym.sym); code != 0) {
            if (keysPressedNow_[code]) lateKeyRelease_[code] = true;
            else input_.keys[code] = false;
        }
        if (event.key.keysym.scancode == SDL_SCANCODE_SPACE) {
            if (spacePressedNow) lateSpaceRelease_ = true;
            else input_.space = false;
        }
        for (const hostBinding& binding : hostBindings) {
            if (event.key.keysym.sym == binding.key) input_.hostHeld &= ~inputState::hostBit(binding.host);
        }
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The events' own coordinates are already scaled by SDL (and
        // truncated toward zero); the mouse state keeps window pixels.
        int windowX = 0;
        int windowY = 0;
        SDL_GetMouseState(&windowX, &windowY);
        updateMouse(windowX, windowY);
        if (event.type == SDL_MOUSEMOTION) break;
        int bit = 0;
        if (event.button.button == SDL_BUTTON_LEFT) bit = mouseLeft;
        if (event.button.button == SDL_BUTTON_RIGHT) bit = mouseRight;
        if (event.button.button == SDL_BUTTON_MIDDLE) bit = mouseMiddle;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            input_.buttons |= bit;
            pressedNow |= bit;
            lateRelease_ &= ~bit;
        } else if ((pressedNow & bit) != 0) {
            lateRelease_ |= bit;
        } else {
            input_.buttons &= ~bit;
        }
        if (event.type == SDL_MOUSEBUTTONUP) input_.hostPressed |= inputState::hostBit(hostKey::skip);
        break;
    }
    case SDL_MOUSEWHEEL:
        input_.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.keys.fill(false);
            lateKeyRelease_.fill(false);
            input_.buttons = 0;
            input_.space = false;
            lateRelease_ = 0;
            lateSpaceRelease_ = false;
            input_.hostHeld = 0;
            input_.pausePulse = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            input_.minimised = true;
            input_.pausePulse = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            input_.minimised = false;
            break;
        default: break;
        }
        break;
    default: break;
    }
}

bool sdlPlatform::hostKeyPressed(hostKey key) { return input_.hostKeyPressed(key); }
bool sdlPlatform::hostKeyHeld(hostKey key) { return input_.hostKeyHeld(key); }

void sdlPlatform::getMousePosition(int& x, int& y) {
    x = input_.mouseX;
    y = input_.mouseY;
}

int sdlPlatform::getMouseButtons() { return input_.buttons; }

int sdlPlatform::keyDown(int keyCode) {
    return input_.keyHeld(keyCode) ? 1 : 0;
}

int sdlPlatform::takeWheel() { return input_.takeWheel(); }

}  // namespace komorebi
