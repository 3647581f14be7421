// SPDX-License-Identifier: MIT
// What a stage is called where the player chooses it.
#pragma once

#include <string>

#include "platform/text/language.h"
#include "resource/stagePack.h"

namespace komorebi {

// The stage's name in the edition, UTF-8: its number as the player counts
// them (from 1) until the pack names its stages.
std::string stageName(const stages::pack& described, int stage, language edition);

}  // namespace komorebi
