// SPDX-License-Identifier: MIT
// The mark in the corner while the game is muted: a speaker struck through.
#pragma once

#include "platform/platform.h"

namespace komorebi {

// Drawn over the finished frame, on every screen.
void drawMuteMark(platform& target);

}  // namespace komorebi
