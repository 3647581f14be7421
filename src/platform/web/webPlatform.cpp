// SPDX-License-Identifier: MIT
#include "platform/web/webPlatform.h"

#include <emscripten.h>
#include <unistd.h>

#include "platform/web/webPage.h"

namespace komorebi {

void awaitGameFile(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0) return;
    bool told = false;
    // The page sets "loading" before the game starts and "done" or "failed" once the fetch ends.
    while (EM_ASM_INT({ return Module.komorebiLaterData === 'loading' ? 1 : 0; }) != 0) {
        if (!told) tellPage("waiting-for-data", path);
        told = true;
        emscripten_sleep(20);
    }
}

int webPlatform::loadImage(const std::string& path) {
    awaitGameFile(path);
    return sdlPlatform::loadImage(path);
}

int webPlatform::loadSound(const std::string& path) {
    awaitGameFile(path);
    return sdlPlatform::loadSound(path);
}

int webPlatform::openFile(const std::string& path) {
    awaitGameFile(path);
    return sdlPlatform::openFile(path);
}

}  // namespace komorebi
