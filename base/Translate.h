#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessarin {

// The texts this tool adds to its fixed Chinese labels are written in English in
// the code and translated through one catalogue, po/zh_CN.po. The code marks
// each for xgettext by the function that looks it up (Translate,
// TranslatePlural), or by TextToTranslate where a table holds it and it is
// looked up later.

// Where the translations come from. Until a program chooses, the texts stay
// as written, so the tests of the layers below read English.
enum class TextLanguage : std::uint8_t {
    English, // the texts as written
    Chinese, // the catalogue compiled into the program, whatever the locale (the windows)
};
void UseTextLanguage(TextLanguage language);

// The user's language, as the system gives it (the checker): on Linux
// GNU gettext, which reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG and finds
// the catalogue under localeFolder/<lang>/LC_MESSAGES/tessarin.mo (nothing
// under the C locale); on Windows the user's interface language
// (GetUserDefaultUILanguage), Chinese of any country taking the compiled
// catalogue. Call after the locale is taken from the environment.
void UseUserTextLanguage(const std::string &localeFolder);

// A marker only: the text is the catalogue's, looked up where it is shown.
constexpr const char *TextToTranslate(const char *english)
{
    return english;
}

// The text in the chosen language and the locale's character set; the text
// as written where the catalogue has none.
std::string Translate(const char *english);

// The same for a text that counts: the singular or plural English form, or
// the catalogue's form for n.
std::string TranslatePlural(const char *singular, const char *plural, std::int64_t n);

// The pattern with "{1}", "{2}", ... replaced by the values, in the
// translation's order; for messages that hold names and numbers.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace tessarin
