// SPDX-License-Identifier: MIT
// What a switch will do, shown on the stage: each cell it rewrites framed,
// with the picture of what the cell becomes. The editor shows its chosen
// switch this way, and the game the switch the player points at.
#pragma once

#include <vector>

#include "game/stageInPlay.h"
#include "resource/imageTable.h"

namespace komorebi {

struct cellChange {
    int column = 0;
    int row = 0;
    int value = 0;  // the cell code it becomes
};

// Picture key of a cell code: a terrain picture or the look of the object
// the code makes; nullptr for empty and unknown codes.
const char* cellPictureKey(int code);

// The changes the switch in a column makes to the stage in play.
std::vector<cellChange> changesOfSwitch(const stageInPlay& play, int switchColumn);

// Frames each changed cell and draws what it becomes over it (a cell that
// empties is darkened instead). viewLeft is the stage's scroll in pixels;
// evening: the stage is in the second forest.
void drawCellChanges(const imageTable& images, const std::vector<cellChange>& changes, int viewLeft, bool evening);

// A short light over cells just rewritten: strength runs from 1 (just now) to 0.
void drawCellFlash(const std::vector<cellChange>& changes, int viewLeft, float strength);

}  // namespace komorebi
