#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// A text in the locale's character set (the ANSI code page on Windows),
// indexed by character rather than byte.
// A byte that does not decode is one character of its own (an escape code that
// equals no real character) and its byte is kept unchanged in every slice.
// Views the bytes it was made from: they must outlive it.
class CharText {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr char32_t kUndecodedBase = 0xDC00; // + the byte, as in surrogate escapes
    // True for the character that stands for a byte that does not decode.
    static constexpr bool IsUndecoded(char32_t c) noexcept { return c >= kUndecodedBase && c <= kUndecodedBase + 0xFF; }

    // How the bytes are read: in the locale's character set, or as UTF-8
    // whatever the locale (where the engine keeps its own texts in UTF-8).
    enum class Reading { Locale, Utf8 };

    explicit CharText(std::string_view bytes, Reading reading = Reading::Locale);

    // True when every byte is ASCII, so characters and bytes are one.
    bool isAscii() const noexcept { return m_ascii; }
    std::size_t size() const noexcept { return m_ascii ? m_bytes.size() : m_chars.size(); }
    // The character at 0-based index i (i < size()).
    char32_t at(std::size_t i) const noexcept
    {
        return m_ascii ? static_cast<char32_t>(static_cast<unsigned char>(m_bytes[i])) : m_chars[i];
    }
    // The bytes of count characters from index pos, clipped to the text.
    std::string_view slice(std::size_t pos, std::size_t count = npos) const noexcept;
    // Index of the first c at or after from, or npos.
    std::size_t find(char32_t c, std::size_t from = 0) const noexcept;
    // Index of the last c at or before from, or npos.
    std::size_t rfind(char32_t c, std::size_t from) const noexcept;
    // True when the count characters from pos, upper-cased, equal word upper-cased.
    bool equalsIgnoringCase(std::size_t pos, std::u32string_view word) const noexcept;

private:
    std::size_t byteOffset(std::size_t i) const noexcept { return m_ascii ? i : m_starts[i]; }

    std::string_view m_bytes;
    bool m_ascii;
    std::vector<char32_t> m_chars;
    std::vector<std::uint32_t> m_starts; // byte offset of each character, plus the end
};

// True when every byte is below 0x80: then each byte is a character of its
// own in every character set the locale may have, and the text needs no decoding.
bool IsAscii(std::string_view bytes) noexcept;

// The text's characters upper-cased by the locale's rules (undecoded bytes
// kept): two names equal but for letter case fold alike.
std::u32string FoldCase(std::string_view localeText);

} // namespace tessarin
