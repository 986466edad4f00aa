#include "CharText.h"

#include "CharDecoder.h"
#include "LocaleEncoding.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace tessarin {

namespace {

// Length of the well-formed UTF-8 sequence at p (at most left bytes), 0 if none.
std::size_t utf8Sequence(const unsigned char *p, std::size_t left, char32_t &out)
{
    const unsigned char b0 = p[0];
    std::size_t len;
    char32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (left < len)
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode do not decode.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return len;
}

} // namespace

bool IsAscii(std::string_view bytes) noexcept
{
    // Eight bytes a step: a file line is read once here, then by its bytes.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t any = 0;
    if (left >= 8) {
        for (; left > 8; p += 8, left -= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            any |= word;
        }
        // The last eight bytes, overlapping those already seen: no byte by
        // byte tail.
        std::uint64_t word = 0;
        std::memcpy(&word, p + left - 8, 8);
        return ((any | word) & kHighBits) == 0;
    }
    for (; left > 0; ++p, --left)
        any |= static_cast<unsigned char>(*p);
    return (any & kHighBits) == 0;
}

CharText::CharText(std::string_view bytes, Reading reading)
    : m_bytes(bytes)
    , m_ascii(IsAscii(bytes))
{
    if (m_ascii)
        return;
    m_chars.reserve(bytes.size());
    m_starts.reserve(bytes.size() + 1);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const bool utf8 = reading == Reading::Utf8 || LocaleIsUtf8();
    CharDecoder decoder;
    std::size_t i = 0;
    while (i < bytes.size()) {
        m_starts.push_back(static_cast<std::uint32_t>(i));
        const std::size_t left = bytes.size() - i;
        if (data[i] < 0x80) {
            m_chars.push_back(data[i]);
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        if (utf8) {
            len = utf8Sequence(data + i, left, cp);
        } else {
            len = decoder.Next(data + i, left, cp);
        }
        if (len == 0) {
            m_chars.push_back(kUndecodedBase + data[i]);
            ++i;
        } else {
            m_chars.push_back(cp);
            i += len;
        }
    }
    m_starts.push_back(static_cast<std::uint32_t>(bytes.size()));
}

std::string_view CharText::slice(std::size_t pos, std::size_t count) const noexcept
{
    const std::size_t n = size();
    if (pos >= n)
        return {};
    const std::size_t end = (count == npos || count > n - pos) ? n : pos + count;
    const std::size_t from = byteOffset(pos);
    return m_bytes.substr(from, (end == n ? m_bytes.size() : byteOffset(end)) - from);
}

std::size_t CharText::find(char32_t c, std::size_t from) const noexcept
{
    for (std::size_t i = from; i < size(); ++i) {
        if (at(i) == c)
            return i;
    }
    return npos;
}

std::size_t CharText::rfind(char32_t c, std::size_t from) const noexcept
{
    if (size() == 0)
        return npos;
    for (std::size_t i = std::min(from, size() - 1) + 1; i-- > 0;) {
        if (at(i) == c)
            return i;
    }
    return npos;
}

bool CharText::equalsIgnoringCase(std::size_t pos, std::u32string_view word) const noexcept
{
    if (pos > size() || size() - pos < word.size())
        return false;
    // wint_t may be 16 bits wide (Windows): a character past it has no case there.
    const auto upper = [](char32_t c) {
        if (IsUndecoded(c) || c > static_cast<char32_t>(WINT_MAX))
            return c;
        return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
    };
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char32_t c = at(pos + k);
        const char32_t w = word[k];
        // Equal characters upper-case alike; only a difference needs the locale's case rules.
        if (c == w)
            continue;
        if (c < 0x80 && w < 0x80) {
            // Between ASCII characters every locale agrees but on the dotted and
            // dotless i (Turkish): "i" upper-cases to U+0130 there, not to "I".
            const char32_t lc = c | 0x20;
            const bool letter = lc >= U'a' && lc <= U'z';
            if (!letter || lc != (w | 0x20))
                return false;
            if (lc != U'i')
                continue;
        }
        if (upper(c) != upper(w))
            return false;
    }
    return true;
}

std::u32string FoldCase(std::string_view localeText)
{
    const CharText text(localeText);
    std::u32string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i);
        folded.push_back(CharText::IsUndecoded(c) ? c : static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))));
    }
    return folded;
}

} // namespace tessarin
