// SPDX-License-Identifier: MIT
// Checks the stage files a stage designer writes: each stage's grid and its
// switch actions, in the line format the game reads and with what a playable
// stage needs (a start on solid ground, switch actions that name a switch).
#pragma once

#include <string>
#include <vector>

namespace komorebi {

// root is the game's working directory, the folder that holds data/. Checks
// data/text/map_N and data/text/gimmick_N for N = 0 to 8. Returns one entry per
// problem, each starting with the file as the game names it, then the line
// (counted from 1) and, where it matters, the grid column (counted from 0, as
// the game and the gimmick files count columns), for example
// "data/text/map_3: line 13 (row 12), column 2: no solid ground under the start sign".
// Entries that do not keep a stage from working say "warning:" (see isStageWarning).
std::vector<std::string> checkStageFiles(const std::string& root);

// The same for one stage number.
std::vector<std::string> checkStage(const std::string& root, int stage);

// The same for a stage's files as bytes (what an editor is about to save).
std::vector<std::string> checkStageText(int stage, const std::string& mapBytes, const std::string& gimmickBytes);

// True for the entries of checkStageFiles that are only advice.
bool isStageWarning(const std::string& problem);

}  // namespace komorebi
