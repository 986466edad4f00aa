// A system with no known character-set interface: the environment's locale
// for the C library's tables, and every text taken as UTF-8.
#include "LocaleEncoding.h"

#include <clocale>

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

} // namespace tessarin
