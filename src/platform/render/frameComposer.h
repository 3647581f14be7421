// SPDX-License-Identifier: MIT
// A frame's copies into a software canvas, kept until the frame (or a drawing SDL
// does) needs the pixels: by then it is known which parts later opaque pictures
// hide, and those are skipped, as is the black of the clear under them. A frame
// drawn into the window's surface is composed a band of rows at a time in a buffer
// that stays in the cache, and each band is written out once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/decodedPicture.h"
#include "platform/screen.h"

struct SDL_Surface;

namespace komorebi {

class frameComposer {
public:
    frameComposer() = default;
    ~frameComposer();
    frameComposer(const frameComposer&) = delete;
    frameComposer& operator=(const frameComposer&) = delete;

    // A frame begins: black wherever nothing opaque covers, filled in with the drawing.
    void clear();
    // Queues a copy of source, inside the picture, to target, which may stick out of a
    // canvas of canvasWidth x canvasHeight. blend: the picture's clear and translucent
    // pixels show what is below; otherwise every pixel is copied.
    void queue(const decodedPicture& pixels, pixelRect source, pixelRect target, bool blend, int canvasWidth,
               int canvasHeight);
    // Draws what is queued into the canvas. inBands: the canvas is memory another process
    // reads (the window's surface), composed band by band if the frame is to be cleared.
    void flush(SDL_Surface* canvas, bool inBands);

private:
    static constexpr int bandHeight = decodedPicture::blockHeight;  // cells are 32 rows high
    struct command {
        const decodedPicture* pixels = nullptr;
        pixelRect source;
        pixelRect target;            // inside the canvas
        bool whole = false;          // every pixel copied (opaque), not only the opaque spans
        int period = 0;              // > 0: source columns [source.x, source.x + period) repeated across
        int anchorX = 0;             // the canvas column where a period begins
        bool blended = false;        // translucent pixels, blended with what is below
        std::size_t firstPiece = 0;  // its visible parts: pieces_[firstPiece, lastPiece)
        std::size_t lastPiece = 0;
    };
    // Where drawPiece writes: canvas row y is at first + (y - top) * pitch.
    struct rows {
        std::uint32_t* first = nullptr;
        int pitch = 0;  // in pixels
        int top = 0;
        SDL_Surface* view = nullptr;  // the same rows as a surface, for SDL's blending
    };

    bool extendRow(const decodedPicture& pixels, const pixelRect& source, const pixelRect& target);
    void findPieces(int bands);
    void addBlockCover(const command& item);
    void clearUncovered(SDL_Surface* canvas, int bands);
    void composeByBands(SDL_Surface* canvas, int bands);
    void composeBand(SDL_Surface* canvas, int band);
    void prepareBand(int width);
    void drawPart(const command& item, const pixelRect& part, const rows& into);
    static void blendPiece(const decodedPicture& pixels, int sourceX, int sourceY, const pixelRect& target,
                           const rows& into);
    static void drawRepeated(const decodedPicture& pixels, int tileX, int period, int anchorX, int sourceY,
                             pixelRect target, const rows& into);
    static void drawPiece(const decodedPicture& pixels, int sourceX, int sourceY, pixelRect target, bool whole,
                          const rows& into);

    bool clearPending_ = false;  // the black of the clear not yet filled in
    std::vector<command> commands_;
    std::vector<pixelRect> pieces_;
    std::vector<std::vector<std::pair<int, int>>> covered_;  // per band of rows: column ranges painted opaque
    // Per band of rows: its pieces in drawing order, as (command, piece) indices.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> bandPieces_;
    std::vector<std::uint32_t> band_;  // one band of the canvas being composed
    SDL_Surface* bandView_ = nullptr;  // the band's buffer as a surface
};

}  // namespace komorebi
