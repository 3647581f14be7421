// SPDX-License-Identifier: MIT
// What made her fail, read from the stage in play once she is failing. The
// rules do not keep it: her pose and what she touches tell it.
#pragma once

#include "game/stageInPlay.h"

namespace komorebi {

enum class failureCause { wall, block, rock, meteor, stone, trap, fall };

inline constexpr int failureCauseCount = 7;

// The cause of the failure she has started; meaningful only while she fails.
failureCause failureCauseOf(const stageInPlay& play);

// Picture key of the cause's words ("causeWall", ...).
const char* causeWordsKey(failureCause cause);

}  // namespace komorebi
