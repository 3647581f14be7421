// SPDX-License-Identifier: MIT
// The moments of a practice attempt kept to take over from: the rules are a
// value, so a moment is a copy of the stage in play (and of the layers behind
// it), taken every half second of play.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/stageInPlay.h"
#include "play/practiceRun.h"
#include "view/background.h"

namespace komorebi {

struct practiceMoment {
    stageInPlay play;  // as it stood before the frame was stepped
    background scenery;
    practiceTally tally;
};

class practiceTimeline {
public:
    static constexpr int every = 30;  // frames of play between two moments

    // Forgets every moment: a new attempt begins.
    void clear() { moments_.clear(); }
    // Keeps the first n moments: after a take-over the attempt goes on from the last of them.
    void truncate(std::size_t n) {
        if (n < moments_.size()) moments_.erase(moments_.begin() + static_cast<std::ptrdiff_t>(n), moments_.end());
    }
    // Keeps the moment before the frame about to be stepped when the attempt's
    // frame count falls on a half second.
    void keep(const stageInPlay& play, const background& scenery, const practiceTally& tally);

    const std::vector<practiceMoment>& moments() const { return moments_; }
    // The moment offered first after a failure: the last one at least a
    // second before she began to fail (the last but two of a half-second
    // timeline, so the failure is not simply walked into again).
    int offered() const;
    // What the moments hold in memory, for the figures.
    std::size_t bytes() const;

private:
    std::vector<practiceMoment> moments_;
};

}  // namespace komorebi
