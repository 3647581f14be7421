// SPDX-License-Identifier: MIT
// Conversion between the CP932 bytes of the game's texts and UTF-8.
#pragma once

#include <string>

namespace komorebi {

// Invalid input bytes become U+FFFD / '?', never an error.
std::string cp932ToUtf8(const std::string& cp932);
std::string utf8ToCp932(const std::string& utf8);

}  // namespace komorebi
