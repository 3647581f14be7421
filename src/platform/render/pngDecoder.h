// SPDX-License-Identifier: MIT
// The game's own pictures are 8-bit RGB or RGBA PNG files: decoded straight into
// ARGB in the picture arena, without the zero-filled surface and the conversion
// pass that SDL_image would take.
#pragma once

#include <vector>

struct SDL_Surface;

namespace komorebi {

// An ARGB8888 surface over pixels of its own (*pixelsOut, to free with
// releasePixels), or null for anything else and any failure: such files are left
// to SDL_image, which then decides as it always did (it reads the same way: no
// check after the image data).
SDL_Surface* decodeCommonPng(const std::vector<unsigned char>& file, void** pixelsOut);

}  // namespace komorebi
