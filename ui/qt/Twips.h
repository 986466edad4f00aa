#pragma once

#include "TwipsScale.h"

#include <QPoint>
#include <QRect>
#include <cstdint>

namespace tessarin {

// Window geometry is laid out in twips for 96 dots per inch, in logical
// pixels; Qt's device-pixel ratio scales from there.
constexpr int TwipsToPixels(std::int32_t twips)
{
    return forms::TwipsToPixels(twips, forms::kStandardDpi);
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
