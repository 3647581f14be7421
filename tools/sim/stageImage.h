// SPDX-License-Identifier: MIT
// The whole stage as one picture, for reviewing a stage at a glance.
#pragma once

#include <string>

namespace komorebi::sim {

// Writes stage N of root's data as a PNG. Throws std::string on failure.
void writeStageImage(const std::string& root, int stage, const std::string& pngPath);

}  // namespace komorebi::sim
