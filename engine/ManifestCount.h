#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarin {

enum class CountParse { Ok, NotANumber, OutOfRange };

// Reads an expected count: blanks (spaces, tabs) around an optional sign and
// decimal digits, within -32768..32767.
CountParse ParseCount(std::string_view text, std::int16_t &value);

} // namespace tessarin
