#include "CharacterColumns.h"

#include <cwctype>
#include <wchar.h> // NOLINT(modernize-deprecated-headers): wcwidth is POSIX, declared here and not by <cwchar>

namespace tessarin {

// The C library's tables for the locale, as the terminal is likely to use them.
bool IsControlCharacter(char32_t c) noexcept
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || std::iswcntrl(static_cast<wint_t>(c));
}

int CharacterColumns(char32_t c) noexcept
{
    return ::wcwidth(static_cast<wchar_t>(c));
}

} // namespace tessarin
