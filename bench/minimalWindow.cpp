// SPDX-License-Identifier: MIT
// The least an SDL program does before its first frame is on the screen:
// SDL_Init, a 640 x 480 window, a renderer, one present. The start-up bench
// runs it beside the game as the yardstick.
//
// usage: komorebi-minimal-window FD   (writes the start marker to FD)
#include <SDL.h>

#include <cstdlib>

#include "startMarker.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    komorebi::bench::sendStartMarker(std::atoi(argv[1]));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
