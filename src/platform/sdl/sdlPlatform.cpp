// SPDX-License-Identifier: MIT
#include "platform/sdl/sdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/files/fileCheck.h"
#include "platform/input/keyNames.h"
#include "platform/screen.h"
#include "platform/screenFit.h"
#include "platform/render/renderCore.h"
#include "platform/sound/soundCore.h"
#include "platform/stopSignal.h"
#include "platform/text/textCodec.h"

namespace komorebi {

namespace {

// A key's code by the table's names: SDL's own key names, lowercased; 0 for a key the table lacks.
std::size_t keyIndex(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int code = keyCodeFromName(name);
    return code > 0 && code < 256 ? static_cast<std::size_t>(code) : 0;
}

}  // namespace

namespace {

constexpr int logicalWidth = screenWidth;
constexpr int logicalHeight = screenHeight;

// OpenGL through a software rasteriser is slower than SDL's own software
// renderer with batching for this kind of game.
bool isSoftwareGl() {
    using getStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<getStringFn>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int glRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(glRenderer));
    return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
                               std::strstr(name, "Software") != nullptr);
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


// The display under the pointer: the one the player is looking at.
int displayUnderPointer() {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const SDL_Point pointer{x, y};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds) == SDL_TRUE) return i;
    }
    return 0;
}

}  // namespace

sdlPlatform::sdlPlatform() = default;

sdlPlatform::~sdlPlatform() { shutDown(); }

void sdlPlatform::setWindowedMode(bool) {}
void sdlPlatform::setLogOutput(bool) {}
void sdlPlatform::setWindowTitle(const std::string& utf8Title) {
    title_ = utf8Title;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

int sdlPlatform::initialise() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Nothing in the game is typed, so X's compose table (thousands of lines, read twice
    // while the window opens) is of no use; a table the player chose is kept.
    if (SDL_getenv("XCOMPOSEFILE") == nullptr) SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "komorebi: SDL: %s\n", SDL_GetError());
        problem_ = startProblem::noDisplay;
        return -1;
    }
    started_ = true;
    pads_.start();
    // Without a display SDL falls back to drawing offscreen: a game nobody sees, running until
    // killed. Only a player who asked for such a driver gets one.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((asked == nullptr || asked[0] == '\0') && video != nullptr &&
        (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0)) {
        problem_ = startProblem::noDisplay;
        return -1;
    }
    // SDL would put a software renderer's frames on an X window through OpenGL, which on a
    // machine without a GPU is itself software and slow to start; X takes them directly.
    if (video != nullptr && std::strcmp(video, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The same stop-signal path as the headless runs: SDL's own handlers (a quit event)
    // are replaced, so a signal ends the game even on the error screen.
    catchStopSignals();
    // The largest whole multiple of 640 x 480 that fits the display comfortably,
    // unless the player's own size was remembered and still fits.
    const int display = displayUnderPointer();
    int scale = 1;
    SDL_Rect usable{0, 0, logicalWidth, logicalHeight};
    const bool known = SDL_GetDisplayUsableBounds(display, &usable) == 0;
    if (known) {
        while (logicalWidth * (scale + 1) <= usable.w * 9 / 10 && logicalHeight * (scale + 1) <= usable.h * 9 / 10) ++scale;
    }
    int width = logicalWidth * scale;
    int height = logicalHeight * scale;
    if (choice_.width >= logicalWidth / 2 && choice_.height >= logicalHeight / 2 &&
        (!known || (choice_.width <= usable.w && choice_.height <= usable.h))) {
        width = choice_.width;
        height = choice_.height;
    }
    const Uint32 flags = static_cast<Uint32>(SDL_WINDOW_RESIZABLE) | (choice_.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), width, height, flags);
    if (window_ == nullptr) {
        std::fprintf(stderr, "komorebi: SDL: %s\n", SDL_GetError());
        problem_ = startProblem::noWindow;
        return -1;
    }
    SDL_SetWindowMinimumSize(window_, logicalWidth / 2, logicalHeight / 2);
    SDL_GetWindowSize(window_, &openedWidth_, &openedHeight_);
    // Nothing is typed: without text input an input method (a Japanese locale has one)
    // cannot take keys such as Ctrl+S for itself.
    SDL_StopTextInput();
    const char* forced = SDL_getenv("KOMOREBI_RENDERER");
    if (forced != nullptr && forced[0] != '\0') SDL_SetHint(SDL_HINT_RENDER_DRIVER, forced);
    const bool chosen = forced != nullptr && forced[0] != '\0';
    // Without a GPU device OpenGL can only be a software rasteriser: no need to start one to find out.
    const bool noGpu = access("/dev/dri", F_OK) != 0;
    renderer_ = SDL_CreateRenderer(window_, -1, !chosen && noGpu ? SDL_RENDERER_SOFTWARE : 0);
    if (renderer_ != nullptr && !chosen && !noGpu) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        if (info.name != nullptr && std::strncmp(info.name, "opengl", 6) == 0 && isSoftwareGl()) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "komorebi: SDL: %s\n", SDL_GetError());
        problem_ = startProblem::noRenderer;
        return -1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name != nullptr ? info.name : "";
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    applyScale();
    render_ = std::make_unique<renderCore>(renderer_);
    audio_ = std::make_unique<soundCore>(false);
    // A game that plays on without a sound the player expects leaves her guessing; one
    // asked to be silent (SDL_AUDIODRIVER=dummy) is.
#ifndef __EMSCRIPTEN__
    if (!audio_->hasDevice()) {
        problem_ = startProblem::noSound;
        return -1;
    }
#endif
    audio_->setLevels(musicLevel_, soundLevel_);
    return 0;
}

void sdlPlatform::shutDown() {
    // What the player made of the window outlives it, to be remembered.
    if (window_ != nullptr) choice_ = currentWindowChoice();
    render_.reset();
    audio_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    pads_.stop();
    if (started_) {
        if (TTF_WasInit() != 0) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
        started_ = false;
    }
}

void sdlPlatform::selectBackBuffer(drawTarget) {}

void sdlPlatform::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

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
    pads_.beforePoll();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event, pressedNow, spacePressedNow);
    if (applyPad(pads_.state(), input_, padMode_, padBindings_)) movePointerTo(input_.mouseX, input_.mouseY);
    // The frame that saw the minimise runs, so that play switches to its pause; then nothing runs until she is back.
    if (input_.minimised && !input_.pausePulse) waitWhileMinimised();
    if (stopSignalReceived() != 0) closing_ = true;
    if (observer_ != nullptr) {
        observer_->frameInput(input_.mouseX, input_.mouseY, input_.heldButtons(), input_.space || input_.pausePulse);
        std::array<bool, 256> held{};
        for (std::size_t code = 0; code < held.size(); ++code) held[code] = input_.keys[code] || input_.padKeys[code];
        observer_->frameKeys(held);
    }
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
    if (pads_.handleEvent(event)) return;
    switch (event.type) {
    case SDL_QUIT: closing_ = true; break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 ||
            (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) {
            if (event.key.repeat == 0) toggleFullscreen();
        }
        if (const std::size_t code = keyIndex(event.key.keysym.sym); code != 0) {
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
        case SDL_WINDOWEVENT_SIZE_CHANGED: applyScale(); break;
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

void sdlPlatform::applyScale() {
    if (renderer_ == nullptr) return;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // SDL lays the picture out itself; it is only told whether whole multiples are wanted.
    SDL_RenderSetIntegerScale(renderer_, drawnWhole(width, height, choice_.scale) ? SDL_TRUE : SDL_FALSE);
}

void sdlPlatform::applyWindowChoice(const windowChoice& choice) {
    choice_.scale = choice.scale;
    if (window_ == nullptr) {
        choice_.fullscreen = choice.fullscreen;
        return;
    }
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full != choice.fullscreen) toggleFullscreen();
    applyScale();
}

void sdlPlatform::movePointerTo(int x, int y) {
    if (window_ == nullptr || renderer_ == nullptr) return;
    // The pointer the player sees follows the pad, at the pixel's middle.
    int windowX = 0;
    int windowY = 0;
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F, &windowX, &windowY);
    SDL_WarpMouseInWindow(window_, windowX, windowY);
}

bool sdlPlatform::hostKeyPressed(hostKey key) { return input_.hostKeyPressed(key); }
bool sdlPlatform::hostKeyHeld(hostKey key) { return input_.hostKeyHeld(key); }

void sdlPlatform::setSoundLevels(int musicPercent, int soundPercent) {
    musicLevel_ = musicPercent;
    soundLevel_ = soundPercent;
    if (audio_) audio_->setLevels(musicPercent, soundPercent);
}

windowChoice sdlPlatform::currentWindowChoice() {
    windowChoice now = choice_;
    if (window_ == nullptr) return now;
    now.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A fullscreen window's size is the display's; the windowed size is what comes back,
    // and only when the player changed it: else the next launch scales for its display again.
    int width = 0;
    int height = 0;
    if (!now.fullscreen) SDL_GetWindowSize(window_, &width, &height);
    if (!now.fullscreen && (width != openedWidth_ || height != openedHeight_)) {
        now.width = width;
        now.height = height;
    }
    return now;
}

bool sdlPlatform::showErrorScreen(const std::string& utf8Caption, const std::string& utf8Text) {
    if (window_ == nullptr || renderer_ == nullptr || render_ == nullptr) return false;
    // A window nobody can see (the offscreen or dummy driver) would wait for a key forever.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr || std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0) return false;
    if (audio_) audio_->removeAll();
    SDL_SetWindowTitle(window_, utf8Caption.c_str());
    SDL_ShowCursor(SDL_ENABLE);
    std::vector<std::string> lines{utf8Caption, ""};
    std::size_t from = 0;
    while (from <= utf8Text.size()) {
        const std::size_t end = utf8Text.find('\n', from);
        lines.push_back(utf8Text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // Drawn again whenever the window asks (exposed, resized), until it is closed, a key
    // is pressed or a stop signal comes.
    bool redraw = true;
    while (stopSignalReceived() == 0) {
        if (redraw) {
            render_->clear();
            int y = 160;
            for (const std::string& line : lines) {
                render_->drawText(64, y, utf8ToCp932(line), 0xFFFFFFU);
                y += 28;
            }
            render_->finishFrame();
            SDL_RenderPresent(renderer_);
            redraw = false;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) break;
        if (event.type == SDL_WINDOWEVENT) redraw = true;
    }
    return true;
}

int sdlPlatform::clearScreen() {
    if (render_ == nullptr) return -1;
    render_->clear();
    return 0;
}

void sdlPlatform::present() {
    if (render_) render_->finishFrame();
    if (renderer_ != nullptr) SDL_RenderPresent(renderer_);
}

void sdlPlatform::presentUnseen() {
    if (render_) render_->finishFrame();
}

int sdlPlatform::currentTimeMs() { return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFFU); }

void sdlPlatform::sleepMs(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void sdlPlatform::messageBox(const std::string& utf8Caption, const std::string& utf8Text) {
    // X's own message box draws with X fonts, which on many desktops have no Japanese: the
    // game's window and font show the text instead, and only without a window is it printed.
    if (!showErrorScreen(utf8Caption, utf8Text)) std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}

void sdlPlatform::showMouseCursor(int on) { SDL_ShowCursor(on != 0 ? SDL_ENABLE : SDL_DISABLE); }

void sdlPlatform::getMousePosition(int& x, int& y) {
    x = input_.mouseX;
    y = input_.mouseY;
}

int sdlPlatform::getMouseButtons() { return input_.heldButtons(); }

int sdlPlatform::keyDown(int keyCode) {
    return input_.keyHeld(keyCode) ? 1 : 0;
}

int sdlPlatform::takeWheel() { return input_.takeWheel(); }

void sdlPlatform::drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    if (render_) render_->fillBox(left, top, right, bottom, colour, alpha);
}

int sdlPlatform::loadImage(const std::string& path) {
    // Only a regular PNG file of a sane declared size reaches the decoder.
    if (!render_ || !pictureFileProblem(path).empty()) return -1;
    return render_->loadImage(path);
}
void sdlPlatform::deleteImage(int handle) {
    if (render_) render_->deleteImage(handle);
}
void sdlPlatform::drawImage(int left, int top, int handle, int transparent) {
    render_->drawImage(left, top, handle, transparent != 0);
}
void sdlPlatform::drawStretched(int left, int top, int right, int bottom, int handle, int transparent) {
    render_->drawStretched(left, top, right, bottom, handle, transparent != 0);
}
void sdlPlatform::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                             int transparent, int mirror) {
    render_->drawRegion(left, top, srcX, srcY, width, height, handle, transparent != 0, mirror != 0);
}
unsigned sdlPlatform::colourFromRgb(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xFF) << 16) | (static_cast<unsigned>(green & 0xFF) << 8) |
           static_cast<unsigned>(blue & 0xFF);
}
void sdlPlatform::drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned) {
    render_->drawText(x, y, cp932, colour);
}

int sdlPlatform::loadSound(const std::string& path) { return audio_ ? audio_->load(path) : -1; }
void sdlPlatform::playSound(int handle, soundMode mode, bool fromStart) {
    if (audio_) audio_->play(handle, mode, fromStart);
}
void sdlPlatform::stopSound(int handle) {
    if (audio_) audio_->stop(handle);
}
void sdlPlatform::setSoundVolume(int volume, int handle) {
    if (audio_) audio_->setVolume(volume, handle);
}
void sdlPlatform::deleteSound(int handle) {
    if (audio_) audio_->remove(handle);
}
void sdlPlatform::deleteAllSounds() {
    if (audio_) audio_->removeAll();
}

int sdlPlatform::openFile(const std::string& path) { return files_.open(path); }
int sdlPlatform::closeFile(int handle) { return files_.close(handle); }
int sdlPlatform::endOfFile(int handle) { return files_.endOfFile(handle); }
int sdlPlatform::readLine(char* buffer, int capacity, int handle) { return files_.readLine(buffer, capacity, handle); }

}  // namespace komorebi
