// SPDX-License-Identifier: MIT
// The looped music of a menu screen (the title, the game over): loaded when
// it first starts, so a scene handing over in the same frame cannot delete
// it, and let go with the screen. A file that cannot be read leaves the
// screen silent; the data check names it.
#pragma once

#include <string>
#include <utility>

#include "resource/ownedHandle.h"

namespace komorebi {

class screenMusic {
public:
    explicit screenMusic(std::string path) : path_(std::move(path)) {}
    void start();  // from the beginning, unless it plays already
    void stop();
    bool playing() const { return playing_; }

private:
    std::string path_;
    ownedSound sound_;
    bool loaded_ = false;
    bool playing_ = false;
};

}  // namespace komorebi
