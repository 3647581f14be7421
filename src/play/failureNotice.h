// SPDX-License-Identifier: MIT
// What the lives screen says about the attempt that led to it, drawn over
// the retry icon and the lives: the stage's number and name, then what made
// her fail in words and a small picture, or "stage cleared" with the blocks
// the clear took.
#pragma once

#include <string>

#include "play/playContext.h"
#include "resource/imageTable.h"

namespace komorebi {

// The picture drawn beside a cause's words: the thing she met, or her fall.
const char* causePictureKey(failureCause cause);

// title: the attempted stage's number and name, CP932.
void drawAttemptNotice(const imageTable& images, const attemptResult& attempt, const std::string& title);

}  // namespace komorebi
