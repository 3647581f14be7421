// SPDX-License-Identifier: MIT
// What the player reads when the game cannot start: the cause, in the
// edition's language.
#pragma once

#include "platform/platform.h"
#include "platform/text/language.h"

namespace komorebi {

struct startFailureText {
    const char* caption;
    const char* text;
};

startFailureText startFailureIn(startProblem problem, language which);

}  // namespace komorebi
