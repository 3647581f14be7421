// SPDX-License-Identifier: MIT
// Every picture a play-through draws by key.
#pragma once

#include "resource/imageTable.h"

namespace komorebi {

void registerGamePlayImages(imageTable& table);

}  // namespace komorebi
