// SPDX-License-Identifier: MIT
// The one place that turns a scene code into a scene: which scene follows
// which is decided by the scenes, what each code builds is decided here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resource/stagePack.h"

#include "platform/text/language.h"
#include "framework/fwSequence.h"

namespace komorebi {

// The scene for code, in the installed edition; null for quit.
std::unique_ptr<fwSequence> makeScene(sceneCode code);

// A play-through entered straight at a stage, the opening skipped (the
// simulator and the benches start there); without showStage the stage is
// played but not drawn.
std::unique_ptr<fwSequence> makePlayThroughAt(int stage, bool showStage = true);

// Whether the title offers the bonus pack: only once the main game has been
// cleared (never in the simulator unless it is given the player's files).
bool bonusPackOffered();

// The folder of the player's own packs, listed on the stage select; empty: none.
void installPlayerPacks(const std::string& folder);

// The packs the stage select offers: the main game, the bonus pack once it
// is open, the other packs under data/, then the player's own, those that read.
std::vector<stages::pack> practicePacks();

// Lets scenes build what follows them through makeScene, every scene in
// the given edition. The frame loop does this itself; whoever runs scenes
// without it calls this first.
void installSceneFlow(language edition = language::japanese);

}  // namespace komorebi
