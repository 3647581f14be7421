// SPDX-License-Identifier: MIT
// How a bench child tells its driver that its first frame is on the screen:
// the monotonic clock and its own CPU time, in nanoseconds, written to a pipe
// the driver gave it.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace komorebi::bench {

inline std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// CPU time the process has used so far (user and system), in nanoseconds.
inline std::int64_t processCpuNanoseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<std::int64_t>(used.tv_sec) * 1000000000LL + used.tv_nsec;
}

// The marker: the monotonic clock, then the CPU time used to get there.
inline void sendStartMarker(int fd) {
    const std::int64_t stamp[2] = {monotonicNanoseconds(), processCpuNanoseconds()};
    if (write(fd, stamp, sizeof stamp) != static_cast<ssize_t>(sizeof stamp)) _exit(3);
    close(fd);
}

}  // namespace komorebi::bench
