// SPDX-License-Identifier: MIT
// The failure display: the retry icon and the lives left, for 180 frames.
#pragma once

#include <string>
#include <vector>

#include "play/abstractSubDisp.h"
#include "play/playContext.h"
#include "resource/imageTable.h"

namespace komorebi {

class dead : public abstractSubDisp {
public:
    static constexpr int shownFrames = 180;
    // Enter ends the screen early, once it has been seen this long.
    static constexpr int leastFrames = 30;

    explicit dead(playContext* context);

    void enter() override;
    int update() override;

    int nextCode = codeDead;
    int countdown = shownFrames;
    std::vector<std::string> digits;  // image keys, most significant first
    std::string title;                // the attempted stage's number and name, CP932
    bool enterHeld = true;            // a key held since before the screen does not skip it
    imageTable* images = nullptr;     // not owned
    playContext* context;             // not owned
};

}  // namespace komorebi
