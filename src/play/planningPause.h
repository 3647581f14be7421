// SPDX-License-Identifier: MIT
// The planning pause of practice: P freezes play with the stage in view; the
// player points and clicks, and each click is queued as a ghost in its cell,
// up to the blocks free. P again resumes, and the queued clicks are made on
// successive frames, as quick clicks would be (two of the same button a frame
// apart, as a mouse can only let a button go again after pressing it). While frozen, N steps one
// frame; holding B plays at half speed.
#pragma once

#include <vector>

#include "game/stageInPlay.h"

namespace komorebi {

struct playContext;

class planningPause {
public:
    // Before a frame of practice: true when the frame is not to be stepped
    // (frozen, or the idle half of half speed).
    bool holdsFrame(playContext& context);
    // The input of the frame to step: the next queued click while any is left.
    frameInput inputFor(const frameInput& read);
    bool frozen() const { return frozen_; }
    const std::vector<frameInput>& queued() const { return queue_; }
    void reset();
    // The queued clicks as ghosts, the cell under the pointer, and the keys.
    void draw(const playContext& context) const;

private:
    bool frozen_ = false;
    bool idleHalf_ = false;
    bool planKeyHeld_ = true;  // until seen up
    bool stepKeyHeld_ = true;
    std::vector<frameInput> queue_;
    bool leftBefore_ = true;  // let go in the frame stepped before
    bool rightBefore_ = true;
};

}  // namespace komorebi
