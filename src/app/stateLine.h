// SPDX-License-Identifier: MIT
// One JSON line of what a frame of a play-through (or of the ending) left behind:
// the figures two runs of the same input must agree on.
#pragma once

#include <string>

#include "play/gameEvents.h"

namespace komorebi {

class fwSequence;

// Empty for a scene that is neither play nor the ending. Ends with a newline.
std::string stateLine(const fwSequence* scene, int frame, gameEvent event);

}  // namespace komorebi
