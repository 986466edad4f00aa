#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// True when the locale's character set (LC_CTYPE) is UTF-8.
bool LocaleIsUtf8();

// Our own fixed texts are written in UTF-8; manifests, paths and output are in
// the locale's character set. Where the locale cannot spell the text (the C
// locale, say) it is handed back as UTF-8, which is what terminals show best.
std::string Utf8ToLocale(std::string_view utf8);

} // namespace tessarin
