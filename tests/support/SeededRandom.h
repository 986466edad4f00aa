#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessarin::test {

// A small generator with results that do not depend on the library's
// distributions, so that a seed makes the same tree and probes on every
// system and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
    {
    }
    std::uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    template <typename T> const T &of(const std::vector<T> &items) { return items[below(items.size())]; }

private:
    std::uint64_t m_state;
};

} // namespace tessarin::test
