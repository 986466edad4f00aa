/*
 * Converts text between UTF-8 and the locale's character set. Going out, iconv converts the whole
 * text or the UTF-8 input is handed back unchanged. Coming in, CharText splits the bytes into
 * characters and AppendUtf8 spells each one out.
 */
#include "LocaleEncoding.h"

#include "CharText.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace tessarin {

bool LocaleIsUtf8()
{
    const char *codeset = nl_langinfo(CODESET);
    // The comparison is exact, so a codeset spelled otherwise goes through iconv.
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string Utf8ToLocale(std::string_view utf8)
{
    if (LocaleIsUtf8())
        return std::string(utf8);
    iconv_t cd = iconv_open(nl_langinfo(CODESET), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): iconv_open's own failure value
        return std::string(utf8);
    std::string out(utf8.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // One character the locale cannot spell fails the call, and the partial output is dropped.
    if (rc == static_cast<std::size_t>(-1))
        return std::string(utf8);
    // outLeft counts unused bytes: "é" (2 bytes) gets a 16-byte buffer, Latin-1 leaves 15, so 1
    // remains.
    out.resize(out.size() - outLeft);
    return out;
}

void AppendUtf8(std::string &out, char32_t c)
{
    // Surrogates and values past U+10FFFF have no valid UTF-8 form.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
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

std::string LocaleToUtf8(std::string_view text)
{
    const CharText chars(text);
    if (chars.isAscii())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars.at(i);
        // An undecoded unit stands for no character, so it must not be encoded as one.
        const bool undecoded = CharText::IsUndecoded(c);
        AppendUtf8(out, undecoded ? kReplacementCharacter : c);
    }
    return out;
}

} // namespace tessarin
