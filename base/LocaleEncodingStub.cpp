// A system with no known character-set interface: the environment's locale
// for the C library's tables, and every text taken as UTF-8.
#include "CharDecoder.h"
#include "LocaleEncoding.h"

#include <clocale>
#include <cwchar>

namespace tessarin {

void UseEnvironmentLocale()
{
    std::setlocale(LC_ALL, "");
}

bool LocaleIsUtf8()
{
    return true;
}

bool NamesAreLocaleText()
{
    return false;
}

std::string LocaleCharsetName()
{
    return "UTF-8";
}

std::string Utf8ToLocale(std::string_view utf8)
{
    return std::string(utf8);
}

std::size_t CharDecoder::Next(const unsigned char *p, std::size_t left, char32_t &out)
{
    wchar_t wc = 0;
    const std::size_t rc = std::mbrtowc(&wc, reinterpret_cast<const char *>(p), left, &m_state);
    if (rc == static_cast<std::size_t>(-1) || rc == static_cast<std::size_t>(-2)) {
        m_state = std::mbstate_t {};
        return 0;
    }
    out = static_cast<char32_t>(wc);
    return rc == 0 ? 1 : rc;
}

} // namespace tessarin
