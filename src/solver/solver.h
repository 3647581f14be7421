// SPDX-License-Identifier: MIT
// The stage solver: searches plans of clicks that clear a stage without a
// failure, on the rules alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/stageInPlay.h"

namespace komorebi::sim {

// One click of a plan: the button goes up in gameplay frame `frame` with the
// pointer at (mouseX, mouseY), which is over cell (column, row) then.
struct plannedClick {
    int frame = 0;
    int column = 0;
    int row = 0;
    bool ramp = false;  // right button: a triangle; left: a square
    int mouseX = 0;
    int mouseY = 0;
};

struct solverOptions {
    int maxBlocks = -1;      // at most this many blocks placed; -1: no limit, then tighten
    int minGap = 20;         // frames between two clicks at the least
    double seconds = 60.0;   // time limit
    int threads = 2;
    std::size_t visitedCap = 4'000'000;  // states remembered for merging duplicates
    int horizon = 30'000;    // frames a plan may run before it counts as going nowhere
    std::uint64_t stateLimit = 0;  // frames stepped before it gives up; 0: no limit
    // For a hint, which needs only the next click, a plan that gets her far
    // enough counts as one that clears: past a centre sign (unless she passes
    // it with no click), or still going `pastFailure` frames after the frame
    // she fails in with no click (0: no such goal); the clicks the plan gets
    // as far without are dropped.
    bool untilSign = false;
    int pastFailure = 0;
    bool dropNeedless = false;
    int firstClickFrom = 0;  // with dropNeedless: the first click no sooner than this frame when it can wait
    int goalFrame = 0;  // set by the search from pastFailure
};

enum class solverVerdict { solved, exhausted, timeLimit };

struct solverProgress {
    std::uint64_t states = 0;     // stepped frames
    std::uint64_t nodes = 0;      // plans tried
    double seconds = 0.0;
    int depthFrames = 0;          // the furthest frame a plan reached without failing
    int bestBlocks = -1;          // blocks of the best plan so far, -1 while none
};

struct solverResult {
    solverVerdict verdict = solverVerdict::timeLimit;
    std::vector<plannedClick> plan;  // the best plan found (empty when none)
    int blocks = 0;                  // blocks it places
    int frames = 0;                  // the frame of its clear
    bool minimumProved = false;      // no plan with fewer blocks exists
    solverProgress progress;
};

// Frames a click takes in an input script: the pointer rests on the cell
// from this many frames before the release, the button goes down later.
inline constexpr int clickMoveLead = 8;
inline constexpr int clickPressLead = 6;

// Searches from `start` (a stage as it is entered, before its first frame).
// When `stop` (if given) returns true the search ends early, keeping the
// best plan so far; `report` is called about once a second.
solverResult solveStage(const stageInPlay& start, const solverOptions& options, const std::function<bool()>& stop,
                        const std::function<void(const solverProgress&)>& report);

// The plan played from `start`: whether it clears the stage, or gets as far
// as options.untilSign and options.goalFrame ask, within options.horizon
// frames, and the frame it ends in (cleared, failing, or far enough).
struct planRun {
    bool reached = false;
    int endFrame = 0;
};
planRun playPlan(const stageInPlay& start, const std::vector<plannedClick>& plan, const solverOptions& options);

// The plan for a hand: without the clicks it reaches its goal without (the
// earliest tried first), and its first click no sooner than
// options.firstClickFrom where a later one gets as far. A click on a cell off
// screen does not count as getting anywhere.
std::vector<plannedClick> forAHand(const stageInPlay& start, std::vector<plannedClick> plan,
                                   const solverOptions& options);

// The input script lines of a plan, as a replay holds them.
std::string planScript(const std::vector<plannedClick>& plan);

// The input of a click on a cell as the view of `at` shows it: the pointer in
// the middle of the cell's visible part, released left (square) or right (ramp).
frameInput clickInputAt(const stageInPlay& at, int column, int row, bool ramp, int& mouseX, int& mouseY);

}  // namespace komorebi::sim
