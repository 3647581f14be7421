// SPDX-License-Identifier: MIT
// The inputs of a practice attempt, step by step from the start sign, kept so
// that a clear becomes a replay: the input script a mouse would have made.
// A mouse lets a button go only after holding it a frame, so a release no
// script can make (the stage's first step, the same button let go the step
// before) waits for the next step that can take it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/stageInPlay.h"

namespace komorebi {

class practiceReplay {
public:
    // The input the next step is given, from the one wanted; kept.
    frameInput step(const frameInput& wanted);
    // Keeps the first n steps: taken over after n steps of the attempt.
    void truncate(std::size_t n);
    void clear();
    std::size_t steps() const { return inputs_.size(); }
    const std::vector<frameInput>& inputs() const { return inputs_; }
    // The steps as an input script: frame k of a stage's replay is step k.
    std::string script() const;

private:
    std::vector<frameInput> inputs_;
    bool pendingLeft_ = false;
    bool pendingRight_ = false;
};

// The input each frame of a stage's replay gives the stage (frame 1 first),
// the buttons' releases seen as the game's mouse latch sees them; up to
// `frames` frames, or the script's last event (the frames after it are as
// that one, with nothing let go).
std::vector<frameInput> scriptSteps(const std::string& script, int frames);

}  // namespace komorebi
