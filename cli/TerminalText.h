#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarin {

// A text in the locale's character set made safe to write to a terminal and
// at most maxColumns wide: control characters and bytes that do not decode
// are shown as \xNN (\u+NNNN past 0xFF) so they cannot move the cursor or
// change colours, wide characters count two columns, and a text that does
// not fit is cut and ends in "...".
inline constexpr std::size_t kNoColumnLimit = static_cast<std::size_t>(-1);
std::string TerminalText(std::string_view localeText, std::size_t maxColumns = kNoColumnLimit);

} // namespace tessarin
