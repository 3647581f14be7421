// SPDX-License-Identifier: MIT
// What a frame of a stage brought about that the player should hear. The
// rules keep no list of events, so the stage is compared before and after
// each frame: a block that appeared or came to rest, her failure and its
// kind, a switch gone down, a rock that set off, and so on.
#pragma once

#include <vector>

#include "game/stageInPlay.h"
#include "play/soundCues.h"

namespace komorebi {

class stageSounds {
public:
    // Before the frame is stepped, with the input it is given.
    void before(const stageInPlay& play, const frameInput& input);
    // After the frame: its cues, each at most once, in the order of soundCue.
    std::vector<soundCue> after(const stageInPlay& play);

private:
    struct moment {
        player her;
        std::vector<stageObject> placed;
        std::vector<stageObject> gimmicks;
        int viewLeft = 0;
        int viewRight = 0;
        bool clicked = false;
    };
    moment was_;
    int frame_ = 0;
    int lastStep_ = -1000;
    // Per gimmick of the list as it was: the frame its rock last rolled.
    std::vector<int> rockRolled_;
};

}  // namespace komorebi
