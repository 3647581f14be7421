// SPDX-License-Identifier: MIT
// Mouse release detection.
#pragma once

// The stage files' readers still look for intToText here.
#include "resource/intToText.h"

namespace komorebi {

struct mouseButtonLatch {
    bool left = false;
    bool right = false;
    bool middle = false;
};

struct mouseReleases {
    bool left = false;
    bool right = false;
    bool middle = false;
};

// Which buttons went up since the previous poll of the same latch.
mouseReleases pollMouseReleases(mouseButtonLatch& latch);

}  // namespace komorebi
