// SPDX-License-Identifier: MIT
// Opening the window: its display, size and renderer, and what the player made of it.
#include "platform/sdl/sdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/render/renderCore.h"
#include "platform/screen.h"
#include "platform/screenFit.h"
#include "platform/sound/soundCore.h"
#include "platform/stopSignal.h"

namespace komorebi {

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

void sdlPlatform::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

}  // namespace komorebi
