// SPDX-License-Identifier: MIT
#include "platform/render/frameComposer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render/pixelCopy.h"

namespace komorebi {

namespace {

// Adds [from, to) to a band's sorted, disjoint covered ranges.
void addCover(std::vector<std::pair<int, int>>& ranges, int from, int to) {
    auto at = ranges.begin();
    while (at != ranges.end() && at->second < from) ++at;
    auto last = at;
    while (last != ranges.end() && last->first <= to) {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
    }
    at = ranges.erase(at, last);
    ranges.insert(at, {from, to});
}

// Calls gap(from, to) for each column range of [0, width) that no covered range holds.
template <typename onGap>
void forEachGap(const std::vector<std::pair<int, int>>& covered, int width, onGap gap) {
    int x = 0;
    for (const auto& [from, to] : covered) {
        if (from > x) gap(x, from);
        x = std::max(x, to);
    }
    if (x < width) gap(x, width);
}

}  // namespace

frameComposer::~frameComposer() { SDL_FreeSurface(bandView_); }

void frameComposer::clear() {
    commands_.clear();
    clearPending_ = true;
}

void frameComposer::queue(const decodedPicture& pixels, pixelRect source, pixelRect target, bool blend, int canvasWidth,
                          int canvasHeight) {
    if (target.x < 0) {
        source.x -= target.x;
        target.w += target.x;
        target.x = 0;
    }
    if (target.y < 0) {
        source.y -= target.y;
        target.h += target.y;
        target.y = 0;
    }
    target.w = std::min(target.w, canvasWidth - target.x);
    target.h = std::min(target.h, canvasHeight - target.y);
    if (target.w <= 0 || target.h <= 0) return;
    const bool whole = !blend || pixels.kind == decodedPicture::alpha::opaque;
    if (whole && extendRow(pixels, source, target)) return;
    command queued;
    queued.pixels = &pixels;
    queued.source = source;
    queued.target = target;
    queued.whole = whole;
    queued.blended = blend && pixels.kind == decodedPicture::alpha::translucent;
    commands_.push_back(queued);
}

// The ground is a row of the same opaque cell, drawn cell after cell: the row becomes one
// copy whose rows are the cell's rows over and over, which takes a few long copies.
bool frameComposer::extendRow(const decodedPicture& pixels, const pixelRect& source, const pixelRect& target) {
    if (commands_.empty()) return false;
    command& last = commands_.back();
    if (last.pixels != &pixels || !last.whole || last.target.y != target.y || last.target.h != target.h ||
        last.source.y != source.y || last.target.x + last.target.w != target.x)
        return false;
    // The new cell is whole on its left; it may be cut on the right by the canvas's edge.
    if (last.period > 0) {
        if (source.x != last.source.x || source.w != last.period) return false;
    } else {
        // The last cell, cut on its left or not, must end where the cell's picture ends.
        if (last.source.x + last.target.w != source.x + source.w || last.target.w > source.w) return false;
        last.period = source.w;
        last.anchorX = target.x - source.w;
        last.source.x = source.x;
    }
    last.target.w += target.w;
    return true;
}

void frameComposer::flush(SDL_Surface* canvas, bool inBands) {
    if (commands_.empty() && !clearPending_) return;
    const int bands = (canvas->h + bandHeight - 1) / bandHeight;
    findPieces(bands);
    if (clearPending_ && inBands) {
        clearPending_ = false;
        composeByBands(canvas, bands);
    } else {
        if (clearPending_) {
            clearPending_ = false;
            clearUncovered(canvas, bands);
        }
        const rows whole{rowOf(canvas, 0), canvas->pitch / static_cast<int>(sizeof(Uint32)), 0, canvas};
        for (const command& item : commands_) {
            for (std::size_t piece = item.firstPiece; piece < item.lastPiece; ++piece)
                drawPart(item, pieces_[piece], whole);
        }
    }
    commands_.clear();
}

// Back to front: each picture keeps the parts no later opaque picture paints over whole
// bands of rows; an opaque one then covers its bands for the pictures before it.
void frameComposer::findPieces(int bands) {
    covered_.resize(static_cast<std::size_t>(bands));
    for (auto& band : covered_) band.clear();
    pieces_.clear();
    for (auto item = commands_.rbegin(); item != commands_.rend(); ++item) {
        const pixelRect& t = item->target;
        item->firstPiece = pieces_.size();
        for (int band = t.y / bandHeight; band * bandHeight < t.y + t.h; ++band) {
            const int top = std::max(t.y, band * bandHeight);
            const int bottom = std::min(t.y + t.h, (band + 1) * bandHeight);
            int x = t.x;
            const int end = t.x + t.w;
            for (const auto& [from, to] : covered_[static_cast<std::size_t>(band)]) {
                if (to <= x) continue;
                if (from >= end) break;
                if (from > x) pieces_.push_back(pixelRect{x, top, from - x, bottom - top});
                x = to;
                if (x >= end) break;
            }
            if (x < end) pieces_.push_back(pixelRect{x, top, end - x, bottom - top});
        }
        item->lastPiece = pieces_.size();
        if (!item->whole) {
            addBlockCover(*item);
            continue;
        }
        for (int band = (t.y + bandHeight - 1) / bandHeight; (band + 1) * bandHeight <= t.y + t.h; ++band)
            addCover(covered_[static_cast<std::size_t>(band)], t.x, t.x + t.w);
    }
}

// A picture with clear pixels still hides, on the bands it fills whole, the columns
// opaque in all their rows, when its rows line up with the bands.
void frameComposer::addBlockCover(const command& item) {
    const decodedPicture& pixels = *item.pixels;
    const pixelRect& t = item.target;
    if (pixels.blockCover.empty() || (t.y - item.source.y) % bandHeight != 0) return;
    const int shift = t.x - item.source.x;
    for (int band = (t.y + bandHeight - 1) / bandHeight; (band + 1) * bandHeight <= t.y + t.h; ++band) {
        const int block = (band * bandHeight - t.y + item.source.y) / bandHeight;
        if (block < 0 || block >= static_cast<int>(pixels.blockCover.size())) continue;
        for (const auto& [from, to] : pixels.blockCover[static_cast<std::size_t>(block)]) {
            const int left = std::max(from + shift, t.x);
            const int right = std::min(to + shift, t.x + t.w);
            if (left < right) addCover(covered_[static_cast<std::size_t>(band)], left, right);
        }
    }
}

// Black only where no opaque picture paints anyway.
void frameComposer::clearUncovered(SDL_Surface* canvas, int bands) {
    const Uint32 black = SDL_MapRGBA(canvas->format, 0, 0, 0, 255);
    for (int band = 0; band < bands; ++band) {
        const int top = band * bandHeight;
        const int height = std::min(bandHeight, canvas->h - top);
        forEachGap(covered_[static_cast<std::size_t>(band)], canvas->w, [&](int from, int to) {
            SDL_Rect gap{from, top, to - from, height};
            SDL_FillRect(canvas, &gap, black);
        });
    }
}

// The window's surface is memory X reads too: layer over layer straight into it costs
// twice what the same drawing costs elsewhere. A frame's first drawing paints every pixel,
// so it is made a band of rows at a time in a buffer that stays in the cache, and each
// band is copied out once.
void frameComposer::composeByBands(SDL_Surface* canvas, int bands) {
    prepareBand(canvas->w);
    bandPieces_.resize(static_cast<std::size_t>(bands));
    for (auto& list : bandPieces_) list.clear();
    for (std::size_t item = 0; item < commands_.size(); ++item) {
        for (std::size_t piece = commands_[item].firstPiece; piece < commands_[item].lastPiece; ++piece)
            bandPieces_[static_cast<std::size_t>(pieces_[piece].y / bandHeight)].emplace_back(item, piece);
    }
    for (int band = 0; band < bands; ++band) composeBand(canvas, band);
}

void frameComposer::composeBand(SDL_Surface* canvas, int band) {
    const int width = canvas->w;
    const int top = band * bandHeight;
    const int height = std::min(bandHeight, canvas->h - top);
    std::uint32_t* buffer = band_.data();
    const rows into{buffer, width, top, bandView_};
    const Uint32 black = SDL_MapRGBA(canvas->format, 0, 0, 0, 255);
    forEachGap(covered_[static_cast<std::size_t>(band)], width, [&](int from, int to) {
        for (int y = 0; y < height; ++y)
            std::fill_n(buffer + static_cast<std::ptrdiff_t>(y) * width + from, to - from, black);
    });
    for (const auto& [item, piece] : bandPieces_[static_cast<std::size_t>(band)]) {
        drawPart(commands_[item], pieces_[piece], into);
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(rowOf(canvas, top + y), buffer + static_cast<std::ptrdiff_t>(y) * width,
                    static_cast<std::size_t>(width) * sizeof(Uint32));
}

void frameComposer::prepareBand(int width) {
    const std::size_t size = static_cast<std::size_t>(width) * bandHeight;
    if (band_.size() == size && bandView_ != nullptr) return;
    SDL_FreeSurface(bandView_);
    band_.resize(size);
    // The window's format, which an offscreen target drawn the same way shares.
    bandView_ = SDL_CreateRGBSurfaceWithFormatFrom(band_.data(), width, bandHeight, 32,
                                                   width * static_cast<int>(sizeof(Uint32)), SDL_PIXELFORMAT_RGB888);
}

void frameComposer::drawPart(const command& item, const pixelRect& part, const rows& into) {
    const int sourceY = item.source.y + part.y - item.target.y;
    if (item.blended) {
        blendPiece(*item.pixels, item.source.x + part.x - item.target.x, sourceY, part, into);
        return;
    }
    if (item.period > 0) {
        drawRepeated(*item.pixels, item.source.x, item.period, item.anchorX, sourceY, part, into);
        return;
    }
    drawPiece(*item.pixels, item.source.x + part.x - item.target.x, sourceY, part, item.whole, into);
}

// Blended by SDL, as every translucent picture is, so that the pixels stay SDL's, into the
// rows being composed (a band's buffer, or the canvas) through a surface viewing them.
void frameComposer::blendPiece(const decodedPicture& pixels, int sourceX, int sourceY, const pixelRect& target,
                               const rows& into) {
    if (into.view == nullptr) return;
    SDL_SetSurfaceBlendMode(pixels.surface, SDL_BLENDMODE_BLEND);
    SDL_Rect from{sourceX, sourceY, target.w, target.h};
    SDL_Rect to{target.x, target.y - into.top, target.w, target.h};
    SDL_BlitSurface(pixels.surface, &from, into.view, &to);
}

// Columns [tileX, tileX + period) of the picture, over and over from canvas column anchorX.
// After one whole period, each copy takes what is already drawn on its left: twice as
// long each time, so a row of twenty cells takes about seven copies.
void frameComposer::drawRepeated(const decodedPicture& pixels, int tileX, int period, int anchorX, int sourceY,
                                 pixelRect target, const rows& into) {
    const int end = target.x + target.w;
    for (int y = 0; y < target.h; ++y) {
        const Uint32* from = rowOf(pixels.surface, sourceY + y) + tileX;
        Uint32* to = into.first + static_cast<std::ptrdiff_t>(target.y + y - into.top) * into.pitch;
        int x = target.x;
        const int phase = (x - anchorX) % period;
        int n = std::min(period - phase, end - x);
        copyPixels(to + x, from + phase, n);
        x += n;
        if (x >= end) continue;
        const int start = x;  // a whole period begins here
        n = std::min(period, end - x);
        copyPixels(to + x, from, n);
        x += n;
        while (x < end) {
            n = std::min(x - start, end - x);
            copyPixels(to + x, to + start, n);
            x += n;
        }
    }
}

void frameComposer::drawPiece(const decodedPicture& pixels, int sourceX, int sourceY, pixelRect target, bool whole,
                              const rows& into) {
    for (int y = 0; y < target.h; ++y) {
        const int sourceRow = sourceY + y;
        const Uint32* from = rowOf(pixels.surface, sourceRow);
        Uint32* to =
            into.first + static_cast<std::ptrdiff_t>(target.y + y - into.top) * into.pitch + target.x - sourceX;
        if (whole) {
            copyPixels(to + sourceX, from + sourceX, target.w);
            continue;
        }
        const std::int32_t* span = pixels.spans.data() + pixels.rowStart[static_cast<std::size_t>(sourceRow)];
        const std::int32_t* last = pixels.spans.data() + pixels.rowStart[static_cast<std::size_t>(sourceRow) + 1];
        const int right = sourceX + target.w;
        for (; span != last; span += 2) {
            if (span[1] <= sourceX) continue;
            if (span[0] >= right) break;
            const int start = std::max(span[0], sourceX);
            const int end = std::min(span[1], right);
            copyPixels(to + start, from + start, end - start);
        }
    }
}

}  // namespace komorebi
