#pragma once

namespace tessarin {

// A control character: one that moves the cursor or starts an escape sequence
// rather than showing a glyph, so it must not reach a terminal as it is.
bool IsControlCharacter(char32_t c) noexcept;

// The columns a printable character takes on a terminal: 2 for wide (East
// Asian) ones, 0 for combining marks, 1 otherwise; -1 when it does not say.
int CharacterColumns(char32_t c) noexcept;

} // namespace tessarin
