// SPDX-License-Identifier: MIT
#include "app/framePacer.h"

#include "platform/platformAccess.h"

namespace komorebi {

void framePacer::pace() {
    const int now = plat().currentTimeMs();
    // Unsigned arithmetic: a clock that wrapped gives a huge value and no sleep.
    const unsigned diff = static_cast<unsigned>(now) - static_cast<unsigned>(lastTick);
    elapsed = static_cast<int>(diff);
    if (diff < static_cast<unsigned>(framePeriodMs)) plat().sleepMs(framePeriodMs - static_cast<int>(diff));
    lastTick = plat().currentTimeMs();
}

}  // namespace komorebi
