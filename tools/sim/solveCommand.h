// SPDX-License-Identifier: MIT
// komorebi-sim solve: the stage solver on the command line.
#pragma once

#include <string>

#include "solver/drill.h"
#include "solver/solver.h"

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

struct drillRequest {
    std::string root = ".";
    int stage = -1;
    drillOptions options;
    std::string outPath;  // where the clicks go as a replay when it clears the stage
};

// komorebi-sim drill: prints SOLVED or where it got stuck. Returns 0 solved,
// 1 stuck, 3 time limit or stopped.
int runDrill(const drillRequest& request);

// The stage as the game enters it, read through the game's own readers.
stageInPlay loadStageForSolving(const std::string& root, int stage);

}  // namespace komorebi::sim
