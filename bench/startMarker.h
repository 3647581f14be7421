// How a bench child tells its driver that its first frame is on the screen:
// the monotonic clock, in nanoseconds, written to a pipe the driver gave it.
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

inline void sendStartMarker(int fd) {
    const std::int64_t stamp = monotonicNanoseconds();
    if (write(fd, &stamp, sizeof stamp) != static_cast<ssize_t>(sizeof stamp)) _exit(3);
    close(fd);
}

}  // namespace komorebi::bench
