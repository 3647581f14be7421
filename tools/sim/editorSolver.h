// SPDX-License-Identifier: MIT
// The solver as the stage editor calls it.
#pragma once

#include "editor/stageEditor.h"

namespace komorebi::sim {

// Searches for up to `seconds` on one thread, so that the editor stays smooth.
stageSolver editorSolver(double seconds = 60.0);

}  // namespace komorebi::sim
