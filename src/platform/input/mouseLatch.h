// SPDX-License-Identifier: MIT
// The mouse buttons' edges: which went down and which went up between two
// polls, from the buttons a latch saw held at the last one.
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

struct mousePresses {
    bool left = false;
    bool right = false;
    bool middle = false;
};

struct mouseEdges {
    mousePresses pressed;
    mouseReleases released;
};

// The edges since the previous call with the same latch, from the buttons
// held now (mouseLeft | mouseRight | mouseMiddle bits); the latch then holds them.
mouseEdges latchMouseButtons(mouseButtonLatch& latch, int buttons);

// Which buttons went up since the previous poll of the same latch, asking the platform.
mouseReleases pollMouseReleases(mouseButtonLatch& latch);

}  // namespace komorebi
