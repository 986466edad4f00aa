// The locale's character set (LC_CTYPE), through the C library and iconv.
#include "LocaleEncoding.h"

#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace tessarin {

namespace {

// The C and POSIX locales say ASCII, but what meets the tool there (a cron
// job, a service, a container with no locale set) is UTF-8 nearly always.
bool isPlainLocale()
{
    const char *name = std::setlocale(LC_CTYPE, nullptr);
    return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

} // namespace

void UseEnvironmentLocale()
{
    std::setlocale(LC_ALL, "");
    // Where the system has it, C.UTF-8 gives the C library's character
    // tables (widths, letter case) for UTF-8 too; without it, LocaleIsUtf8
    // still reads the bytes as UTF-8.
    if (isPlainLocale() && std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        std::setlocale(LC_CTYPE, "C.utf8");
}

bool LocaleIsUtf8()
{
    const char *codeset = nl_langinfo(CODESET);
    return (codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
        || isPlainLocale();
}

bool NamesAreLocaleText()
{
    return false;
}

std::string LocaleCharsetName()
{
    if (isPlainLocale())
        return "UTF-8";
    const char *codeset = nl_langinfo(CODESET);
    return codeset != nullptr && *codeset != '\0' ? codeset : "UTF-8";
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
    if (rc == static_cast<std::size_t>(-1))
        return std::string(utf8);
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace tessarin
