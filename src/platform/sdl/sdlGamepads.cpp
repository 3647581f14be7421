// SPDX-License-Identifier: MIT
#include "platform/sdl/sdlGamepads.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace komorebi {

namespace {

// Maps SDL's controller buttons onto padButton. It returns false for any other button (guide,
// stick clicks and the rest), which handleEvent then ignores.
bool padButtonOf(Uint8 button, padButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = padButton::a; return true;
    case SDL_CONTROLLER_BUTTON_B: out = padButton::b; return true;
    case SDL_CONTROLLER_BUTTON_X: out = padButton::x; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = padButton::y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = padButton::back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = padButton::start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = padButton::leftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = padButton::rightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = padButton::up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = padButton::down; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = padButton::left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = padButton::right; return true;
    default: return false;
    }
}

// The reverse of padButtonOf. The button's value indexes the table, so the entries have to stay in
// padButton's order.
SDL_GameControllerButton sdlButtonOf(padButton button) {
    constexpr SDL_GameControllerButton table[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    return table[static_cast<std::size_t>(button)];
}

}  // namespace

// A virtual gamepad played from a file, "POLL attach|detach|press B|release B|stick X Y"
// a line: it goes through SDL as a plugged-in pad does, hot-plug events included.
class scriptedPad {
public:
    // Each line needs at least a poll number and an action word. Anything after the action, with
    // leading blanks dropped, is kept whole as rest. Lines that fail to parse, and a file that
    // cannot be opened, add no steps.
    explicit scriptedPad(const char* path) {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream words(line);
            step one;
            if (words >> one.poll >> one.action) {
                std::getline(words >> std::ws, one.rest);
                steps_.push_back(one);
            }
        }
        if (steps_.empty()) std::fprintf(stderr, "komorebi: KOMOREBI_TEST_PAD %s has no steps\n", path);
    }
    ~scriptedPad() { detach(); }

    // Counts polls from 1 and runs every step for the current poll, in file order. Steps for a
    // poll already passed never run.
    void poll() {
        ++poll_;
        for (const step& one : steps_) {
            if (one.poll == poll_) run(one);
        }
    }

private:
    struct step {
        int poll = 0;
        std::string action;
        std::string rest;
    };

    void run(const step& one) {
        if (one.action == "attach") {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            // The axis and button counts match SDL's controller enums, so the controller's axis
            // and button constants can be used directly as virtual indices below.
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "komorebi test pad";
            // SDL_JoystickAttachVirtualEx returns a device index, or a negative number on failure.
            // The opened handle is what press, release and stick act on.
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            if (index >= 0) joystick_ = SDL_JoystickOpen(index);
            if (joystick_ == nullptr) std::fprintf(stderr, "komorebi: test pad: %s\n", SDL_GetError());
            return;
        }
        if (one.action == "detach") {
            detach();
            return;
        }
        // Before an attach, or after a detach, every other action is ignored.
        if (joystick_ == nullptr) return;
        padButton button{};
        if ((one.action == "press" || one.action == "release") && padButtonFromName(one.rest, button)) {
            SDL_JoystickSetVirtualButton(joystick_, sdlButtonOf(button), one.action == "press" ? 1 : 0);
        } else if (one.action == "stick") {
            int x = 0;
            int y = 0;
            // Missing or unreadable numbers leave that axis at 0.
            std::istringstream(one.rest) >> x >> y;
            SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
            SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        }
        // The virtual pad's new state becomes events on the next update.
        SDL_JoystickUpdate();
    }

    // SDL detaches a virtual joystick by device index, so after closing, the index whose instance
    // id matches the closed handle is looked up.
    void detach() {
        if (joystick_ == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }

    std::vector<step> steps_;
    SDL_Joystick* joystick_ = nullptr;
    int poll_ = 0;
};

sdlGamepads::sdlGamepads() = default;
sdlGamepads::~sdlGamepads() { stop(); }

// A second call does nothing. If the subsystem cannot start, started_ stays false, no scripted pad
// is made, and a later call tries again.
void sdlGamepads::start() {
    if (started_) return;
    // Pads keep sending while the window is behind another: only a focused game reads them.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "komorebi: gamepads are not available: %s\n", SDL_GetError());
        return;
    }
    started_ = true;
    // Pads already plugged in arrive as device-added events, as later ones do.
    const char* script = SDL_getenv("KOMOREBI_TEST_PAD");
    // Only a non-empty KOMOREBI_TEST_PAD makes a scripted pad, and its steps start running at the
    // first beforePoll.
    if (script != nullptr && script[0] != '\0') scripted_ = std::make_unique<scriptedPad>(script);
}

// The scripted pad is dropped first, so its virtual joystick is detached and the controllers are
// closed while the subsystem is still up. Calling stop twice is harmless because started_ guards
// the quit.
void sdlGamepads::stop() {
    scripted_.reset();
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    state_.releaseAll();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void sdlGamepads::beforePoll() {
    if (scripted_) scripted_->poll();
}

bool sdlGamepads::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // For this event, which is a device index. The open_ key is the joystick instance id,
        // which the removal event carries.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller == nullptr) return true;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // A pad that is already open (added twice) keeps its first handle and the extra one is
        // closed, so each id holds one handle.
        if (open_.count(id) != 0) SDL_GameControllerClose(controller);
        else open_[id] = controller;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const auto found = open_.find(event.cdevice.which); found != open_.end()) {
            SDL_GameControllerClose(found->second);
            open_.erase(found);
            // A pad pulled out holds nothing any more.
            if (open_.empty()) state_.releaseAll();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        padButton button{};
        // Buttons that padButtonOf does not know still count as pad events, so the caller does not
        // handle them again.
        if (!padButtonOf(event.cbutton.button, button)) return true;
        if (event.type == SDL_CONTROLLERBUTTONDOWN) state_.press(button);
        else state_.release(button);
        return true;
    }
    // Only the left stick is read, as SDL's raw values from -32768 to 32767.
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) state_.stickX = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) state_.stickY = event.caxis.value;
        return true;
    // Returning false hands every other event back to the caller.
    default: return false;
    }
}

}  // namespace komorebi
