// SPDX-License-Identifier: MIT
// Rows of 32-bit pixels: where a surface's row lies, and copying a run of pixels.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace komorebi {

inline Uint32* rowOf(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// The C library's memcpy uses the widest vector moves the processor has; only the
// shortest runs (the edges of leaves and sprites) are not worth the call.
inline void copyPixels(Uint32* to, const Uint32* from, int count) {
    if (count >= 16) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Uint32));
        return;
    }
    for (; count >= 8; count -= 8, to += 8, from += 8) std::memcpy(to, from, 8 * sizeof(Uint32));
    for (; count >= 2; count -= 2, to += 2, from += 2) std::memcpy(to, from, 2 * sizeof(Uint32));
    if (count != 0) *to = *from;
}

}  // namespace komorebi
