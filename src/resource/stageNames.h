// SPDX-License-Identifier: MIT
// What a stage is called where the player sees it: its number and, when its
// pack names it, its name in the edition being played.
#pragma once

#include <string>

#include "platform/text/language.h"
#include "resource/stagePack.h"

namespace komorebi {

// The stage's name in the edition (UTF-8), empty when the pack names none.
// The English edition falls back to no name rather than Japanese words.
std::string stageName(const stages::pack& described, int index, language edition);

// "ステージ 3" / "Stage 3": the number as the player counts, from 1.
std::string stageNumberLabel(int index, language edition);

// The number and the name on one line: "ステージ 3  ほしふる道".
std::string stageTitle(const stages::pack& described, int index, language edition);

}  // namespace komorebi
