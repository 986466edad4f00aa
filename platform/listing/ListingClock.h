#pragma once

#include <cstdint>

namespace tessarin {

// What the age of a folder listing is measured by. Tests stand in a clock
// they move by hand, so that a listing can grow old without a wait.
class ListingClock {
public:
    virtual ~ListingClock() = default;
    // Milliseconds on a clock that never goes back; its origin means nothing.
    virtual std::int64_t NowMilliseconds() = 0;
};

} // namespace tessarin
