// SPDX-License-Identifier: MIT
#include "platform/render/decodedPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/pictureArena.h"
#include "platform/render/pixelCopy.h"

namespace komorebi {

// Frees both surfaces, and frees ownPixels only when the shared arena did not hand it out.
decodedPicture::~decodedPicture() {
    SDL_FreeSurface(surface);
    SDL_FreeSurface(owner);
    // Kept pictures are never freed before the end; the arena's pages go with the process.
    if (!sharedPictureArena().owns(ownPixels)) std::free(ownPixels);
}

// Records each row's runs of fully opaque pixels (alpha 0xFF, the top byte) as start/end pairs in
// spans. Row y's pairs lie between rowStart[y] and rowStart[y+1]. A row with alphas FF FF 00 FF
// gives (0,2) and (3,4). Any alpha strictly between 0 and 255 makes the picture translucent.
// Otherwise it is opaque when every pixel was 0xFF, and binary when some were 0. A picture of
// height 0 comes out opaque with no spans.
void decodedPicture::analyse() {
    spans.clear();
    rowStart.assign(static_cast<std::size_t>(height) + 1, 0);
    bool translucent = false;
    bool allOpaque = true;
    for (int y = 0; y < height; ++y) {
        rowStart[static_cast<std::size_t>(y)] = static_cast<std::int32_t>(spans.size());
        const Uint32* row = rowOf(surface, y);
        int x = 0;
        while (x < width) {
            const Uint32 a = row[x] >> 24;
            if (a == 0xFF) {
                const int start = x;
                while (x < width && (row[x] >> 24) == 0xFF) ++x;
                spans.push_back(start);
                spans.push_back(x);
                continue;
            }
            allOpaque = false;
            if (a != 0) translucent = true;
            ++x;
        }
    }
    rowStart[static_cast<std::size_t>(height)] = static_cast<std::int32_t>(spans.size());
    kind = translucent ? alpha::translucent : (allOpaque ? alpha::opaque : alpha::binary);
    findBlockCover();
    // SDL blends the translucent ones; the blend mode is only ever read by SDL's blits.
    SDL_SetSurfaceBlendMode(surface, kind == alpha::translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

// Only binary pictures get a cover. Each full band of blockHeight rows keeps the column ranges
// that are opaque in every row of the band, found by intersecting the band row after row. A
// shorter last band gets no entry.
void decodedPicture::findBlockCover() {
    constexpr int worthCutting = 64;  // narrower ones would cost more copies than they save
    blockCover.clear();
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::pair<int, int>> next;
    for (int top = 0; kind == alpha::binary && top + blockHeight <= height; top += blockHeight) {
        ranges.clear();
        for (std::int32_t i = rowStart[top]; i < rowStart[top + 1]; i += 2) ranges.emplace_back(spans[i], spans[i + 1]);
        for (int y = top + 1; y < top + blockHeight && !ranges.empty(); ++y) {
            // Both lists are sorted and disjoint: walk them together.
            next.clear();
            std::size_t r = 0;
            // Advances whichever interval ends first. Ranges (0,100) against spans (10,40) and
            // (60,120) give (10,40), then (60,100).
            for (std::int32_t i = rowStart[y]; i < rowStart[y + 1] && r < ranges.size();) {
                const int from = std::max(ranges[r].first, spans[i]);
                const int to = std::min(ranges[r].second, spans[i + 1]);
                if (from < to) next.emplace_back(from, to);
                if (ranges[r].second < spans[i + 1])
                    ++r;
                else
                    i += 2;
            }
            ranges.swap(next);
        }
        // Every full band gets an entry, even an empty one, so blockCover[k] always belongs to
        // band k.
        auto& kept = blockCover.emplace_back();
        for (const auto& range : ranges)
            if (range.second - range.first >= worthCutting) kept.push_back(range);
    }
}

// The mirror image is built on the first request and kept in pixels.flipped, with its own spans
// and kind from analyse. If its surface cannot be created, the unmirrored picture is returned, and
// the next request tries again.
const decodedPicture& sideOf(decodedPicture& pixels, bool mirror) {
    if (!mirror) return pixels;
    if (!pixels.flipped) {
        auto flipped = std::make_unique<decodedPicture>();
        flipped->surface = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (flipped->surface == nullptr) return pixels;
        flipped->width = pixels.width;
        flipped->height = pixels.height;
        for (int y = 0; y < pixels.height; ++y) {
            const Uint32* from = rowOf(pixels.surface, y);
            Uint32* to = rowOf(flipped->surface, y);
            // Column x takes column width-1-x; with width 4, columns 0 and 3 swap, as do 1 and 2.
            for (int x = 0; x < pixels.width; ++x) to[x] = from[pixels.width - 1 - x];
        }
        flipped->analyse();
        pixels.flipped = std::move(flipped);
    }
    return *pixels.flipped;
}

}  // namespace komorebi
