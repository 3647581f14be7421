// SPDX-License-Identifier: MIT
#include "platform/render/pngDecoder.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/render/pictureArena.h"

namespace komorebi {

namespace {

// libpng must not get control back from an error handler, so this jumps to the setjmp in
// decodeCommonPng, which gives up quietly.
[[noreturn]] void quietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct memoryReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

// A truncated file runs out of bytes here and takes the failure path, instead of reading past the
// end of the buffer.
void readFromMemory(png_structp png, png_bytep area, png_size_t length) {
    auto* from = static_cast<memoryReader*>(png_get_io_ptr(png));
    if (from->size - from->at < length) png_longjmp(png, 1);
    std::memcpy(area, from->bytes + from->at, length);
    from->at += length;
}

}  // namespace

SDL_Surface* decodeCommonPng(const std::vector<unsigned char>& file, void** pixelsOut) {
    // With png_set_bgr, each pixel's bytes are B, G, R, A, which read as a little-endian Uint32 is
    // ARGB8888. On other byte orders, null lets the caller decode another way.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return nullptr;
    memoryReader reader{file.data(), file.size(), 8};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // These are volatile because they change after setjmp and are read again after a longjmp.
    png_bytep* volatile rows = nullptr;
    void* volatile pixels = nullptr;
    volatile std::size_t taken = 0;
    // The failure path frees what was taken so far. Passing taken lets the arena give back exactly
    // the block it handed out.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        std::free(rows);
        releasePixels(pixels, taken);
        return nullptr;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    // Only 8-bit RGB or RGBA, not interlaced, with no tRNS and each side between 1 and 16384, is
    // decoded here. Any other PNG returns null.
    const bool common = depth == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA) &&
                        interlace == PNG_INTERLACE_NONE && png_get_valid(png, info, PNG_INFO_tRNS) == 0 && width > 0 &&
                        height > 0 && width <= 16384 && height <= 16384;
    if (!common) png_longjmp(png, 1);
    png_set_bgr(png);
    // RGB rows gain an opaque alpha byte, so every pixel is 4 bytes: a width of 100 gives a pitch
    // of 400.
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const std::size_t pitch = static_cast<std::size_t>(width) * 4;
    taken = pitch * height;
    pixels = takePixels(taken);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (pixels == nullptr || rows == nullptr) png_longjmp(png, 1);
    for (png_uint_32 row = 0; row < height; ++row) rows[row] = static_cast<png_bytep>(pixels) + pitch * row;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    // The surface only views pixels. The pixels are handed out through pixelsOut, so the caller
    // keeps them alive and releases them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, static_cast<int>(width), static_cast<int>(height),
                                                              32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        releasePixels(pixels, taken);
        return nullptr;
    }
    *pixelsOut = pixels;
    return surface;
}

}  // namespace komorebi
