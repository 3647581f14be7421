// SPDX-License-Identifier: MIT
#include "platform/input/mouseLatch.h"

#include "platform/platformAccess.h"

namespace komorebi {

mouseEdges latchMouseButtons(mouseButtonLatch& latch, int buttons) {
    const bool leftNow = (buttons & mouseLeft) != 0;
    const bool rightNow = (buttons & mouseRight) != 0;
    const bool middleNow = (buttons & mouseMiddle) != 0;
    mouseEdges edges;
    edges.pressed = {!latch.left && leftNow, !latch.right && rightNow, !latch.middle && middleNow};
    edges.released = {latch.left && !leftNow, latch.right && !rightNow, latch.middle && !middleNow};
    latch = {leftNow, rightNow, middleNow};
    return edges;
}

mouseReleases pollMouseReleases(mouseButtonLatch& latch) {
    // One question per button, as the scenes have always asked: each is a line of the trace.
    const int left = plat().getMouseButtons() & mouseLeft;
    const int right = plat().getMouseButtons() & mouseRight;
    const int middle = plat().getMouseButtons() & mouseMiddle;
    return latchMouseButtons(latch, left | right | middle).released;
}

}  // namespace komorebi
