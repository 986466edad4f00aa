#pragma once

#include <cstdint>

namespace tessarin::forms {

// A twip is 1/1440 inch: at 96 dots per inch 15 twips make one pixel.
inline constexpr std::int32_t kTwipsPerInch = 1440;
inline constexpr int kStandardDpi = 96;

// Rounds to the nearest pixel at the given density, so at 96 dots per inch
// 350 twips are 23 pixels and 6700 are 447.
constexpr int TwipsToPixels(std::int32_t twips, int dpi = kStandardDpi)
{
    return int((std::int64_t(twips) * dpi + kTwipsPerInch / 2) / kTwipsPerInch);
}

} // namespace tessarin::forms
