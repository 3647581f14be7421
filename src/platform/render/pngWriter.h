// SPDX-License-Identifier: MIT
// Saving a drawn surface as a PNG file: the simulator's screenshots and stage pictures.
#pragma once

#include <string>

struct SDL_Surface;

namespace komorebi {

// Encodes surface as PNG in memory and writes it through an outputFile.
// Empty on success, else "cannot write FILE: REASON".
std::string writeSurfacePng(SDL_Surface* surface, const std::string& pngPath);

}  // namespace komorebi
