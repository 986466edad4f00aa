#include "LocaleEncoding.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace tessarin {

bool LocaleIsUtf8()
{
    const char *codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string Utf8ToLocale(std::string_view utf8)
{
    if (LocaleIsUtf8())
        return std::string(utf8);
    iconv_t cd = iconv_open(nl_langinfo(CODESET), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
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
