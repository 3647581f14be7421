// SPDX-License-Identifier: MIT
// Frame pacer: frames at least 16 ms apart.
#pragma once

namespace komorebi {

inline constexpr int framePeriodMs = 16;

struct framePacer {
    int lastTick = 0;
    int elapsed = 0;

    // Sleeps what is left of the frame period, then stamps the new frame.
    void pace();
};

}  // namespace komorebi
