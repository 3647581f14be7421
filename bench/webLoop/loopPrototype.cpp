// SPDX-License-Identifier: MIT
// The two ways a frame loop can live in a browser tab, drawing the same frame at the same pace as
// the game (SDL's software renderer, a 16 ms period kept by sleeping the rest of it):
//   built with -DKOMOREBI_LOOP_ASYNCIFY: the desktop's own loop; the sleep hands the turn to the
//                                        browser (Asyncify unwinds and rewinds the stack).
//   otherwise:                           the browser's animation frame calls one step; a step
//                                        that comes before 16 ms have passed draws nothing.
// bench/webLoop/run.sh builds both and measures them.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int framePeriodMs = 16;

struct scene {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    Uint32 lastTick = 0;
    int frame = 0;
};

// A frame of about the title's work: a full-screen picture, a few smaller copies and boxes.
void drawFrame(scene& s) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.picture, nullptr, nullptr);
    for (int i = 0; i < 8; ++i) {
        const SDL_Rect part{(s.frame * 3 + i * 70) % 640, 40 + i * 50, 150, 50};
        SDL_RenderCopy(s.renderer, s.picture, nullptr, &part);
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, 255, 255, 255, 96);
    const SDL_Rect box{100, 300 + (s.frame % 60), 440, 60};
    SDL_RenderFillRect(s.renderer, &box);
    SDL_RenderPresent(s.renderer);
    ++s.frame;
    EM_ASM({ Module.presented = $0; }, s.frame);
}

void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
}

#ifndef KOMOREBI_LOOP_ASYNCIFY
void step(void* context) {
    scene& s = *static_cast<scene*>(context);
    // The pacing the game keeps: a frame no sooner than 16 ms after the last.
    if (SDL_GetTicks() - s.lastTick < static_cast<Uint32>(framePeriodMs)) return;
    s.lastTick = SDL_GetTicks();
    drainEvents();
    drawFrame(s);
}
#endif

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    static scene s;
    s.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    std::vector<std::uint32_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) pixels[static_cast<std::size_t>(y * 640 + x)] = 0xFF000000U | ((x ^ y) & 0xFF) << 8 | (y & 0xFF);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 640, 480, 32, 640 * 4, SDL_PIXELFORMAT_ARGB8888);
    s.picture = SDL_CreateTextureFromSurface(s.renderer, surface);
    SDL_SetTextureBlendMode(s.picture, SDL_BLENDMODE_BLEND);
    s.lastTick = SDL_GetTicks();
#ifdef KOMOREBI_LOOP_ASYNCIFY
    while (true) {
        drainEvents();
        const Uint32 diff = SDL_GetTicks() - s.lastTick;
        if (diff < static_cast<Uint32>(framePeriodMs)) SDL_Delay(framePeriodMs - diff);
        s.lastTick = SDL_GetTicks();
        drawFrame(s);
    }
#else
    emscripten_set_main_loop_arg(step, &s, 0, 1);
#endif
    return 0;
}
