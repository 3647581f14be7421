// SPDX-License-Identifier: MIT
// komorebi-sim solve: the stage solver on the command line.
#pragma once

#include <string>

#include "solver.h"

namespace komorebi::sim {

struct solveRequest {
    std::string root = ".";
    int stage = -1;
    solverOptions options;
    std::string outPath;  // where the plan goes as a replay; empty: nowhere
};

// Reads the stage under root, searches, prints progress (standard error)
// and the verdict (standard output), writes the replay. Returns the exit
// status: 0 solved, 1 no solution (exhausted), 3 time limit or stopped.
int runSolve(const solveRequest& request);

// The stage as the game enters it, read through the game's own readers.
stageInPlay loadStageForSolving(const std::string& root, int stage);

}  // namespace komorebi::sim
