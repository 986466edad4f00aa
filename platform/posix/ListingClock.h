#pragma once

#include <cstdint>
#include <ctime>

namespace tessarin {

// What the age of a folder listing is measured by. Tests stand in a clock
// they move by hand, so that a listing can grow old without a wait.
class ListingClock {
public:
    virtual ~ListingClock() = default;
    // Milliseconds on a clock that never goes back; its origin means nothing.
    virtual std::int64_t NowMilliseconds() = 0;
};

// The system's monotonic clock at the resolution of its tick: a bound of a
// second needs no finer one, and reading it costs no system call. Inline, as
// every probe answered from a listing reads it.
inline std::int64_t MonotonicMilliseconds() noexcept
{
    timespec now { };
#ifdef CLOCK_MONOTONIC_COARSE
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
    ::clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace tessarin
