// SPDX-License-Identifier: MIT
// A fatal error shown in the game's own window and font, until the player closes it.
#include "platform/sdl/sdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/renderCore.h"
#include "platform/sound/soundCore.h"
#include "platform/stopSignal.h"
#include "platform/text/textCodec.h"

namespace komorebi {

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

void sdlPlatform::messageBox(const std::string& utf8Caption, const std::string& utf8Text) {
    // X's own message box draws with X fonts, which on many desktops have no Japanese: the
    // game's window and font show the text instead, and only without a window is it printed.
    if (!showErrorScreen(utf8Caption, utf8Text)) std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}

}  // namespace komorebi
