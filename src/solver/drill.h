// SPDX-License-Identifier: MIT
// The drill: a player who never plans ahead. She walks with no click; where
// she begins to fail, every single added click near her is tried and the one
// that carries her furthest is kept; then again. A stage it clears asks only
// for reactions, one obstacle at a time.
#pragma once

#include <functional>
#include <vector>

#include "game/player.h"
#include "solver/solver.h"

namespace komorebi::sim {

struct drillOptions {
    int minGap = 20;        // frames between two clicks at the least, as for the solver
    int window = 240;       // frames before the failure where a click is tried
    int stride = 12;        // every stride-th frame of the window (and its first and last)
    int colsBack = 1;       // cells around her at the failure that are tried
    int colsAhead = 3;
    int rowsUp = 3;
    int rowsDown = 2;
    int maxClicks = 80;     // a stage needing more is not a drill
    double seconds = 600.0;
    int horizon = 30'000;   // frames without a clear or a failure: going nowhere
};

enum class drillVerdict { solved, stuck, timeLimit };

struct drillResult {
    drillVerdict verdict = drillVerdict::stuck;
    std::vector<plannedClick> plan;  // the clicks kept, in order
    int frames = 0;                  // the frame of the clear, or of the failure it could not get past
    int column = 0;                  // where she was then
    int row = 0;
    heroAnim cause = heroAnim::walk;  // how she failed there
    long long framesStepped = 0;
};

// Drills from `start` (a stage as it is entered). `stop` (if given) ends it
// early with what it has.
drillResult drillStage(const stageInPlay& start, const drillOptions& options, const std::function<bool()>& stop);

const char* heroAnimName(heroAnim anim);

}  // namespace komorebi::sim
