#pragma once

#include <cstddef>
#include <cwchar>

namespace tessarin {

// Decodes a text in the platform's multibyte character set (the locale's on
// POSIX, the ANSI code page on Windows) one character at a time, by that
// character set's own rules. Not used for UTF-8, which CharText decodes itself.
class CharDecoder {
public:
    // The length in bytes of the character at p (at most left bytes, p[0] not
    // ASCII), with the character in out; 0 when the bytes there do not decode.
    std::size_t Next(const unsigned char *p, std::size_t left, char32_t &out);

private:
    std::mbstate_t m_state {}; // used where the C library decodes
};

} // namespace tessarin
