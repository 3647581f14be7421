// SPDX-License-Identifier: MIT
// How the practice hint shows: its next click as a ghost cell with the time
// left to make it, or plainly that no plan was found.
#pragma once

namespace komorebi {

struct playContext;

// Frames the answer's message stays on screen.
inline constexpr int hintMessageShown = 240;

// Draws the hint over the stage; counts messageFrames down.
void drawHint(const playContext& context, int& messageFrames);

}  // namespace komorebi
