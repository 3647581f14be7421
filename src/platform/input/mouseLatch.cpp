// SPDX-License-Identifier: MIT
#include "platform/input/mouseLatch.h"

#include "platform/platformAccess.h"

namespace komorebi {

mouseReleases pollMouseReleases(mouseButtonLatch& latch) {
    const bool leftNow = (plat().getMouseButtons() & mouseLeft) != 0;
    const bool rightNow = (plat().getMouseButtons() & mouseRight) != 0;
    const bool middleNow = (plat().getMouseButtons() & mouseMiddle) != 0;
    mouseReleases released;
    released.left = latch.left && !leftNow;
    released.right = latch.right && !rightNow;
    released.middle = latch.middle && !middleNow;
    latch.left = leftNow;
    latch.right = rightNow;
    latch.middle = middleNow;
    return released;
}

}  // namespace komorebi
