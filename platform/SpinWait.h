#pragma once

#include <chrono>
#include <cstdint>

namespace tessarin {

// A thread that takes work from another running close beside it waits a
// few tens of microseconds before it sleeps: most hand-offs then arrive
// within the spin, and neither side pays for a sleep and a wake-up call
// (several microseconds each, more when the core has gone idle). True once
// ready() is, false when the spin ran out first.
template <typename Ready> bool SpinUntil(Ready ready)
{
    // About what the checks of a hundred lines take.
    constexpr auto kSpin = std::chrono::microseconds(40);
    constexpr std::uint32_t kSpinsBetweenClocks = 64;
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (std::uint32_t i = 0; i < kSpinsBetweenClocks; ++i) {
            if (ready())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return ready();
    }
}

} // namespace tessarin
