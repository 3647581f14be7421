// SPDX-License-Identifier: MIT
// Builds the desktop icons from the heroine's first standing cell, the top-left
// 32 x 32 pixels of a picture. A PNG icon is a square of the cell scaled by a
// whole number with nearest neighbour, so the pixel art stays crisp at every
// size; the scalable icon is the whole cell as one SVG rectangle per run of
// equal pixels in a row.
// usage: komorebi-make-icon PICTURE.png LEFT TOP SIDE SIZE OUT.png
//        komorebi-make-icon --svg PICTURE.png OUT.svg
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Every mode reads only this top-left square of the picture; the PNG square and the SVG grid are
// both measured against it.
constexpr int cellSize = 32;

// Lets a unique_ptr free an SDL surface on every return path, so no failure branch below needs its
// own SDL_FreeSurface.
struct surfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using surface = std::unique_ptr<SDL_Surface, surfaceDeleter>;

// Prints the message to stderr and returns 1, so callers can write "return fail(...)" as the
// process exit status.
int fail(const std::string& message) {
    std::fprintf(stderr, "komorebi-make-icon: %s\n", message.c_str());
    return 1;
}

// Accepts only a whole decimal number in [low, high]. An empty string, trailing characters such as
// "8px", or an out-of-range value return false and leave `number` untouched.
bool toNumber(const char* text, int low, int high, int& number) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < low || value > high) return false;
    number = static_cast<int>(value);
    return true;
}

// The picture as RGBA bytes, or null with the reason in `problem`.
surface loadCell(const char* path, std::string& problem) {
    // The loaded surface may be in any pixel format, so it is converted to RGBA32 below before any
    // byte is read.
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        problem = std::string("cannot read ") + path + ": " + IMG_GetError();
        return nullptr;
    }
    // After this conversion each pixel is four bytes, in R, G, B, A order, which pixelAt and the
    // SVG colour output both rely on.
    surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        problem = SDL_GetError();
    } else if (rgba->w < cellSize || rgba->h < cellSize) {
        problem = std::string(path) + " is smaller than one cell";
        return nullptr;
    }
    return rgba;
}

// Rows are stepped by pitch, not by w * 4, because a surface row may be padded past its pixels.
const Uint8* pixelAt(const SDL_Surface& picture, int x, int y) {
    return static_cast<const Uint8*>(picture.pixels) + y * picture.pitch + x * 4;
}

int writePng(const SDL_Surface& cell, int left, int top, int side, int size, const char* out) {
    const surface icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (icon == nullptr) return fail(SDL_GetError());
    // main has already checked that size is a multiple of side. For example, side 32 and size 256
    // give scale 8, so icon pixel 255 reads cell column left + 31, the square's last column.
    const int scale = size / side;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::memcpy(static_cast<Uint8*>(icon->pixels) + y * icon->pitch + x * 4,
                        pixelAt(cell, left + x / scale, top + y / scale), 4);
        }
    }
    if (IMG_SavePNG(icon.get(), out) != 0) return fail(std::string("cannot write ") + out + ": " + IMG_GetError());
    return 0;
}

int writeSvg(const SDL_Surface& cell, const char* out) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(cellSize) +
                      "\" height=\"" + std::to_string(cellSize) + "\" viewBox=\"0 0 " + std::to_string(cellSize) +
                      " " + std::to_string(cellSize) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < cellSize; ++y) {
        // x is advanced by the run length at the end of the body, not in the loop header.
        for (int x = 0; x < cellSize;) {
            const Uint8* first = pixelAt(cell, x, y);
            int run = 1;
            while (x + run < cellSize && std::memcmp(pixelAt(cell, x + run, y), first, 4) == 0) ++run;
            // Fully transparent runs emit nothing, leaving the SVG background empty there.
            if (first[3] != 0) {
                char rect[160];
                std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"",
                              x, y, run, first[0], first[1], first[2]);
                svg += rect;
                // Partial alpha becomes fill-opacity. Alpha 128 gives 128 / 255 = 0.50196, which
                // "%.4g" prints as 0.502.
                if (first[3] != 255) {
                    std::snprintf(rect, sizeof rect, " fill-opacity=\"%.4g\"", first[3] / 255.0);
                    svg += rect;
                }
                svg += "/>\n";
            }
            x += run;
        }
    }
    svg += "</svg>\n";
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << svg;
    file.close();
    // The stream state is checked after close so that a failed flush is also reported.
    if (!file) return fail(std::string("cannot write ") + out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool svg = argc == 4 && std::strcmp(argv[1], "--svg") == 0;
    if (!svg && argc != 7) {
        return fail("usage: komorebi-make-icon PICTURE.png LEFT TOP SIDE SIZE OUT.png\n"
                    "       komorebi-make-icon --svg PICTURE.png OUT.svg");
    }
    std::string problem;
    const surface cell = loadCell(svg ? argv[2] : argv[1], problem);
    if (cell == nullptr) return fail(problem);
    // SDL requires a lock before reading pixels directly on some surfaces, and both writers read
    // cell->pixels.
    SDL_LockSurface(cell.get());
    if (svg) return writeSvg(*cell, argv[3]);

    int left = 0;
    int top = 0;
    int side = 0;
    int size = 0;
    // Side must be parsed first because it bounds left and top. With side 16, left and top may
    // each be 0 to 16. The || short-circuits, so a bad side stops the checks before left or top is
    // used.
    if (!toNumber(argv[4], 1, cellSize, side) || !toNumber(argv[2], 0, cellSize - side, left) ||
        !toNumber(argv[3], 0, cellSize - side, top)) {
        return fail(std::string("the square ") + argv[2] + "," + argv[3] + " of side " + argv[4] +
                    " is not inside the 32 x 32 cell");
    }
    // Size is capped at 1024 and must be a whole multiple of side, so every icon pixel maps to
    // exactly one cell pixel.
    if (!toNumber(argv[5], side, 1024, size) || size % side != 0)
        return fail(std::string("size ") + argv[5] + " is no whole multiple of the side " + argv[4]);
    return writePng(*cell, left, top, side, size, argv[6]);
}
