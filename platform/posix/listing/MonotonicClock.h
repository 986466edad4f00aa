#pragma once

#include "ListingClock.h"

#include <cstdint>
#include <ctime>

namespace tessarin::posix {

// The system's monotonic clock at the resolution of its tick: a bound of a
// second needs no finer one, and reading it costs no system call. Inline, as
// every probe answered from a listing reads it.
inline std::int64_t MonotonicMilliseconds() noexcept
{
    timespec now {};
#ifdef CLOCK_MONOTONIC_COARSE
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
    ::clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The listings' clock when no test stands in another.
class MonotonicClock final : public ListingClock {
public:
    std::int64_t NowMilliseconds() override { return MonotonicMilliseconds(); }
};

} // namespace tessarin::posix
