// SPDX-License-Identifier: MIT
// Where the player's own files (progress, settings) are kept.
#pragma once

#include <string>

namespace komorebi {

// The standard per-user data folder (~/.local/share/komorebi/ on Linux), made if
// missing; empty when there is none to be had.
std::string userDataDirectory();

}  // namespace komorebi
