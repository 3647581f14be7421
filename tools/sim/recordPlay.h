// SPDX-License-Identifier: MIT
// Plays a stage in a real window and writes the player's input as a replay.
#pragma once

#include <string>

namespace komorebi::sim {

int playAndRecord(const std::string& root, int stage, const std::string& replayPath);

}  // namespace komorebi::sim
