// SPDX-License-Identifier: MIT
// Process entry and frame loop, shared by the game and the simulator.
#pragma once

#include <functional>
#include <string>
#include <memory>

#include "platform/text/language.h"
#include "platform/platform.h"
#include "framework/fwSequence.h"

namespace komorebi {

// Called after every presented frame with the frame's scene (may be null).
using frameObserver = std::function<void(const fwSequence* scene)>;

// Makes the first scene.
using firstScene = std::function<std::unique_ptr<fwSequence>()>;

// Runs start-up, the loop and shut-down on the given platform. The first
// scene is made by makeFirst (default: the team logo); every later one by
// the scene flow (app/sceneFlow). Returns the exit status: 0 after a normal
// end, 1 after a fatal error (the detail goes to standard error). The edition
// decides the pictures and stories shown, the window title and the fatal
// error's words; a program other than the game names its window itself
// (windowTitle, UTF-8).
//
// Whatever the scene, M toggles mute (remembered when a settings store is
// installed) and a held F runs gameplay four times as fast: the same frames
// with the same input, only one in four waited for and shown.
int runGame(platform& target, const firstScene& makeFirst = {}, const frameObserver& observer = {},
            language edition = language::japanese, const std::string& windowTitle = {});

inline constexpr int fastForwardFactor = 4;

// The player's levels as the sound device gets them: silence when muted.
void applySoundLevels(platform& target, int musicPercent, int soundPercent, bool muted);

// The fatal error's caption and text in a language.
struct fatalMessage {
    const char* caption;
    const char* text;
};
fatalMessage fatalMessageIn(language which);

}  // namespace komorebi
