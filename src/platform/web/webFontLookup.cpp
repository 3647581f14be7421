// SPDX-License-Identifier: MIT
#include "platform/text/fontLookup.h"

namespace komorebi {

// The page carries its own copy of the font the desktop finds first (VL Gothic), cut down to
// the characters the game's texts use.
std::string findJapaneseFont() { return "/font/VL-Gothic-Regular.ttf"; }

}  // namespace komorebi
