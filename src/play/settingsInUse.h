// SPDX-License-Identifier: MIT
// The settings the running game plays by: the player's file when there is
// one, else kept for this run only (the simulator). A change is saved and
// applied at once: sound levels, the window, and the language of what is
// built next.
#pragma once

#include <functional>
#include <optional>

#include "resource/playerFiles.h"

namespace komorebi {

playerSettings settingsInUse();
void changeSettings(const playerSettings& changed);
// Back to the defaults of a run without a settings file (tests, a new simulator run).
void forgetSessionSettings();
// Silent until the player unmutes, without touching the saved choice (--mute).
void muteThisLaunch();

// Sound levels as the device gets them: silence when muted.
void applySoundLevels(const playerSettings& settings);

// Told of the language the player picked (none: the locale's again).
using languageListener = std::function<void(std::optional<language>)>;
void setLanguageListener(languageListener listener);

}  // namespace komorebi
