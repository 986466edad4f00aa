#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

namespace tessarin {

// Window geometry is laid out in twips; at 96 dots per inch 15 twips make one
// logical pixel, and Qt's device-pixel ratio scales from there.
inline constexpr std::int32_t kTwipsPerPixel = 15;

// Rounds to the nearest pixel, so 350 twips are 23 pixels and 6700 are 447.
constexpr int TwipsToPixels(std::int32_t twips)
{
    return int((std::int64_t(twips) + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// A design rectangle in twips, in logical pixels.
inline QRect TwipsRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A design point in twips, in logical pixels.
inline QPoint TwipsPoint(std::int32_t x, std::int32_t y)
{
    return QPoint(TwipsToPixels(x), TwipsToPixels(y));
}

} // namespace tessarin
