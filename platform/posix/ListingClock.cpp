/*
 * Reads the system's monotonic clock as whole milliseconds, taking the coarse clock where the
 * platform defines one.
 */
#include "posix/ListingClock.h"

#include <ctime>

namespace tessarin {

std::int64_t MonotonicClock::NowMilliseconds()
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
