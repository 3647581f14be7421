// SPDX-License-Identifier: MIT
#include "platform/files/userDirectory.h"

#include <SDL.h>

namespace komorebi {

std::string userDataDirectory() {
    char* path = SDL_GetPrefPath("", "komorebi");
    if (path == nullptr) return {};
    // SDL returns null when it cannot find or make the folder, and that becomes an empty string.
    // Otherwise the text is copied out before SDL_free releases SDL's buffer.
    std::string result = path;
    SDL_free(path);
    return result;
}

}  // namespace komorebi
