#pragma once

#include <QColor>
#include <cstdint>

namespace tessarin {

// Colour values are 0x00BBGGRR: red sits in the lowest byte.
inline QColor ColourFromValue(std::uint32_t value)
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

} // namespace tessarin
