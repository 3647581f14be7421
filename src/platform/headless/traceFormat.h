// SPDX-License-Identifier: MIT
// Text forms shared by the trace and the simulator's state file.
#pragma once

#include <string>

namespace komorebi {

// Shortest text that reads back as the same float.
std::string formatFloat(float value);
std::string hexBytes(const std::string& bytes);

}  // namespace komorebi
