// SPDX-License-Identifier: MIT
// The settings added after the first settings file: each may be missing (a
// file from before it keeps its other settings), none may be wrong.
#pragma once

#include <cstddef>
#include <optional>

#include "resource/keyedFile.h"
#include "resource/playerFiles.h"

namespace komorebi {

// Reads those present into settings; how many there were, or nothing when one is wrong.
std::optional<std::size_t> laterSettingsIn(const keyedValues& values, playerSettings& settings);
void laterSettingsOut(const playerSettings& settings, keyedValues& values);

const char* textSpeedName(textSpeed speed);

}  // namespace komorebi
