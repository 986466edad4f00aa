#pragma once

#include <chrono>
#include <cstdint>

namespace tessarin {

// A thread that takes work from another running close beside it waits a
// few tens of microseconds before it sleeps: most hand-offs then arrive
// within the spin, and neither side pays for a sleep and a wake-up call
// (several microseconds each, more when the core has gone idle).
// About what the checks of a hundred lines take.
constexpr std::chrono::microseconds kHandOffSpin { 40 };

// True once ready() is, false when the spin ran out first.
template <typename Ready> bool SpinUntil(Ready ready, std::chrono::steady_clock::duration spin = kHandOffSpin)
{
    constexpr std::uint32_t kSpinsBetweenClocks = 64;
    const auto until = std::chrono::steady_clock::now() + spin;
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
