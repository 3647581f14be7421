// SPDX-License-Identifier: MIT
// The player's own copy of a pack, where the editor saves stages of a pack
// that is not the player's to change.
#pragma once

#include <string>

#include "resource/stagePack.h"

namespace komorebi {

// True when folder holds a pack's description file.
bool holdsPack(const std::string& folder);

// Fills folder with a copy of every stage of `from` that it does not hold
// yet but stage `leaving` (about to be written). Empty on success, else why not.
std::string copyStages(const stages::pack& from, const std::string& folder, int leaving);

// Writes folder's description file, the same as `from`'s: written once every
// stage is there, since a folder without one is no pack.
std::string describePack(const stages::pack& from, const std::string& folder);

}  // namespace komorebi
