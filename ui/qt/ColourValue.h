#pragma once

#include <QColor>
#include <cstdint>

namespace tessarin {

// Colour values are 0x00BBGGRR: red sits in the lowest byte.
inline QColor ColourFromValue(std::uint32_t value)
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

inline std::uint32_t ValueFromColour(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 | std::uint32_t(qBlue(rgb)) << 16;
}

} // namespace tessarin
