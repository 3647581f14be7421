// SPDX-License-Identifier: MIT
// The desktop's backend in the page, with one difference: most of the game's files arrive after
// the first frame (the page fetches them in the background), so a frame that needs one not yet
// there waits for it. Frames keep their order; only the wall clock notices.
#pragma once

#include <string>

#include "platform/sdl/sdlPlatform.h"

namespace komorebi {

class webPlatform : public sdlPlatform {
public:
    int loadImage(const std::string& path) override;
    int loadSound(const std::string& path) override;
    int openFile(const std::string& path) override;
};

// Returns once `path` exists or the files that come later have all arrived (or failed to).
void awaitGameFile(const std::string& path);

}  // namespace komorebi
