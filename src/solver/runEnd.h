// SPDX-License-Identifier: MIT
// When a run of frames without clicks ends, as the solver and the drill both see it.
#pragma once

#include "game/stageInPlay.h"

namespace komorebi::sim {

// After frame `frame` was stepped: true when the run ends there, because she
// cleared the stage or began to fail; the result takes the frame and, for a
// failure, its cause.
template <typename runResult>
bool runEndsAt(const frameOutcome& step, const stageInPlay& state, int frame, runResult& result) {
    if (step.cleared) {
        result.cleared = true;
        result.endFrame = frame;
        return true;
    }
    if (state.her.failing) {
        result.endFrame = frame;
        result.cause = state.her.anim;
        return true;
    }
    return false;
}

}  // namespace komorebi::sim
