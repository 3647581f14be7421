// SPDX-License-Identifier: MIT
// A picture as 32-bit ARGB pixels, with where its opaque pixels lie: what the
// compositor needs to copy opaque runs and skip clear pixels and hidden parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace komorebi {

struct decodedPicture {
    enum class alpha { opaque, binary, translucent };
    static constexpr int blockHeight = 32;  // rows per block of blockCover: a band of the frame

    SDL_Surface* surface = nullptr;  // ARGB8888
    SDL_Surface* owner = nullptr;    // the loader's surface, when its pixels were reused in place
    void* ownPixels = nullptr;       // or our own decoding's pixels
    int width = 0;
    int height = 0;
    alpha kind = alpha::opaque;
    // Row r's runs of opaque pixels are the [start, end) pairs spans[rowStart[r] .. rowStart[r + 1]).
    std::vector<std::int32_t> spans;
    std::vector<std::int32_t> rowStart;
    std::unique_ptr<decodedPicture> flipped;  // mirrored left to right, made on first mirrored draw
    // Per block of 32 rows from the top: the wide column ranges opaque in every row of it.
    // A forest drawn on whole bands hides what lies behind those, like an opaque picture.
    std::vector<std::vector<std::pair<int, int>>> blockCover;
    std::uint64_t fileDigest = 0;  // of the file's bytes, to notice a changed file
    std::size_t fileSize = 0;

    decodedPicture() = default;
    decodedPicture(const decodedPicture&) = delete;
    decodedPicture& operator=(const decodedPicture&) = delete;
    ~decodedPicture();

    // Finds the opaque runs, the kind and the block cover of the pixels in surface.
    void analyse();

private:
    void findBlockCover();
};

// The picture, or its mirror image (made on first use; the picture itself if that fails).
const decodedPicture& sideOf(decodedPicture& pixels, bool mirror);

}  // namespace komorebi
