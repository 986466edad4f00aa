#include "LocaleEncoding.h"

#include "CharText.h"

namespace tessarin {

// LocaleIsUtf8 and Utf8ToLocale belong to each system's character set:
// LocaleEncodingPosix.cpp, LocaleEncodingWin32.cpp, LocaleEncodingStub.cpp.

void AppendUtf8(std::string &out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

bool hasUndecoded(const CharText &chars)
{
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (CharText::IsUndecoded(chars.at(i)))
            return true;
    }
    return false;
}

bool looksUtf16(std::string_view line)
{
    if (line.size() >= 2 && ((line[0] == '\xFF' && line[1] == '\xFE') || (line[0] == '\xFE' && line[1] == '\xFF')))
        return true;
    // Text of ASCII characters in UTF-16 puts a NUL byte beside each.
    const auto printable = [](char c) { return c >= 0x20 && c < 0x7F; };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\0')
            continue;
        if ((i > 0 && printable(line[i - 1])) || (i + 1 < line.size() && printable(line[i + 1])))
            return true;
    }
    return false;
}

} // namespace

LineBytes ClassifyLineBytes(std::string_view line)
{
    if (line.find('\0') != std::string_view::npos || line.substr(0, 1) == "\xFF" || line.substr(0, 1) == "\xFE") {
        if (looksUtf16(line))
            return LineBytes::Utf16;
    }
    if (IsAscii(line))
        return LineBytes::Locale;
    if (!LocaleIsUtf8() && !hasUndecoded(CharText(line, CharText::Reading::Utf8)))
        return LineBytes::Utf8;
    return hasUndecoded(CharText(line)) ? LineBytes::Undecoded : LineBytes::Locale;
}

std::string LocaleToUtf8(std::string_view text)
{
    const CharText chars(text);
    if (chars.isAscii())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars.at(i);
        const bool undecoded = CharText::IsUndecoded(c);
        AppendUtf8(out, undecoded ? kReplacementCharacter : c);
    }
    return out;
}

} // namespace tessarin
