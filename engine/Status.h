#pragma once

#include <cstdint>

namespace tessarin {

// A check's outcome: any nonzero value passed ("OK"), 0 failed ("ERROR").
using Status = std::int16_t;
inline constexpr Status kStatusTrue = -1;
inline constexpr Status kStatusFalse = 0;

// Colours are 0x00BBGGRR.
inline constexpr std::uint32_t kColourRed = 0x000000FF;
inline constexpr std::uint32_t kColourWhite = 0x00FFFFFF;

} // namespace tessarin
