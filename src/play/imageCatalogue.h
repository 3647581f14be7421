// SPDX-License-Identifier: MIT
// Every picture a play-through draws by key.
#pragma once

#include "resource/edition.h"
#include "resource/imageTable.h"

namespace komorebi {

void registerGamePlayImages(imageTable& table, const dataEdition& edition = {});

}  // namespace komorebi
