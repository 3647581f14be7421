// SPDX-License-Identifier: MIT
// Decimal text of a number, as the messages and picture keys write it.
#pragma once

#include <string>

namespace komorebi {

inline std::string intToText(int value) { return std::to_string(value); }

}  // namespace komorebi
