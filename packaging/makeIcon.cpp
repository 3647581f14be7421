// SPDX-License-Identifier: MIT
// Builds the desktop icon from the heroine's first standing cell: the top-left
// 32 x 32 pixels of a picture, scaled to SIZE x SIZE with nearest neighbour so
// the pixel art stays crisp.
// usage: komorebi-make-icon PICTURE.png SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int cellSize = 32;

struct surfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

int fail(const std::string& message) {
    std::fprintf(stderr, "komorebi-make-icon: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: komorebi-make-icon PICTURE.png SIZE OUT.png");
    const int size = std::atoi(argv[2]);
    if (size < cellSize || size > 1024) return fail(std::string("bad size ") + argv[2]);

    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr) return fail(std::string("cannot read ") + argv[1] + ": " + IMG_GetError());
    const std::unique_ptr<SDL_Surface, surfaceDeleter> source(
        SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    if (source == nullptr) return fail(SDL_GetError());
    if (source->w < cellSize || source->h < cellSize) return fail(std::string(argv[1]) + " is smaller than one cell");

    const std::unique_ptr<SDL_Surface, surfaceDeleter> icon(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (icon == nullptr) return fail(SDL_GetError());
    SDL_LockSurface(source.get());
    SDL_LockSurface(icon.get());
    const auto* from = static_cast<const Uint8*>(source->pixels);
    auto* to = static_cast<Uint8*>(icon->pixels);
    for (int y = 0; y < size; ++y) {
        const int sourceY = (2 * y + 1) * cellSize / (2 * size);  // the pixel centre
        for (int x = 0; x < size; ++x) {
            const int sourceX = (2 * x + 1) * cellSize / (2 * size);
            std::memcpy(to + y * icon->pitch + x * 4, from + sourceY * source->pitch + sourceX * 4, 4);
        }
    }
    SDL_UnlockSurface(icon.get());
    SDL_UnlockSurface(source.get());
    if (IMG_SavePNG(icon.get(), argv[3]) != 0)
        return fail(std::string("cannot write ") + argv[3] + ": " + IMG_GetError());
    return 0;
}
