// SPDX-License-Identifier: MIT
// Which font file draws the game's Japanese texts.
#pragma once

#include <string>

namespace komorebi {

// KOMOREBI_FONT when set, else a Japanese font found through fontconfig (empty when none).
std::string findJapaneseFont();

}  // namespace komorebi
