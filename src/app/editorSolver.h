// SPDX-License-Identifier: MIT
// The solver and the replays as the stage editor calls them.
#pragma once

#include "editor/stageEditor.h"

namespace komorebi::sim {

// Searches for up to `seconds` on one thread, so that the editor stays smooth.
stageSolver editorSolver(double seconds = 60.0);

// Writes replays/stageN.replay in the working directory (the game's folder):
// the header with the digest of the stage files as saved, then the script.
replayKeeper editorReplayKeeper();

}  // namespace komorebi::sim
