#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Takes the locale from the environment (LANG, LC_*), as a program's start
// does; where that is the C or POSIX locale, its character set is UTF-8
// (C.UTF-8) rather than ASCII.
void UseEnvironmentLocale();

// True when the locale's character set (LC_CTYPE; on Windows the ANSI code
// page) is UTF-8. The C and POSIX locales count as UTF-8: their bytes are
// read as UTF-8 and the tool's own texts are written so.
bool LocaleIsUtf8();

// The name of the locale's character set as iconv knows it ("UTF-8",
// "GBK"; on Windows the ANSI code page, "CP936").
std::string LocaleCharsetName();

// How a line's bytes look to have been written, for a reader that warns of a
// file not saved in the locale's character set.
enum class LineBytes {
    Locale, // ASCII, or characters of the locale's character set
    Utf16, // a UTF-16 byte-order mark, or NUL bytes beside ASCII ones
    Undecoded, // bytes that do not decode in the locale's character set
    Utf8, // valid UTF-8 beyond ASCII, under a locale that is not UTF-8
};
LineBytes ClassifyLineBytes(std::string_view line);

// True where file names are characters reached through the locale's
// character set (Windows: UTF-16 names, the ANSI code page), so a text in
// another character set can be converted to reach them; false where names are
// bytes (POSIX), compared as the manifest holds them.
bool NamesAreLocaleText();

// The UTF-8 byte-order mark; no text in another character set starts so.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Our own fixed texts are written in UTF-8; manifests, paths and output are in
// the locale's character set. Where the locale cannot spell the text it is
// handed back as UTF-8, which is what terminals show best.
std::string Utf8ToLocale(std::string_view utf8);

// The other way, for formats that must be UTF-8 (JSON, XML): the text decoded
// in the locale's character set and written as UTF-8. A byte that does not
// decode becomes U+FFFD, so the result is always valid UTF-8.
std::string LocaleToUtf8(std::string_view text);
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends one character as UTF-8 (a code point outside Unicode or a surrogate
// is written as U+FFFD).
void AppendUtf8(std::string &out, char32_t c);

} // namespace tessarin
