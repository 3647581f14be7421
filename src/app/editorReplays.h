// SPDX-License-Identifier: MIT
// The replays as the stage editor keeps them.
#pragma once

#include "editor/stageEditor.h"

namespace komorebi::sim {

// Writes replays/stageN.replay in the working directory (the game's folder),
// or in the pack's own folder for a player's own pack: the header with the
// digest of the stage files as saved, then the script.
replayKeeper editorReplayKeeper();

}  // namespace komorebi::sim
