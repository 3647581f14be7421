// SPDX-License-Identifier: MIT
// Mouse release detection.
#pragma once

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
