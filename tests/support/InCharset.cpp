/*
 * Converts a whole text in one iconv call and throws if the character set is unknown or the call
 * fails.
 */
#include "InCharset.h"

#include <iconv.h>
#include <stdexcept>

namespace tessarin::test {

std::string InCharset(const std::string &utf8, const char *charset)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): iconv_open's own failure value
        throw std::runtime_error(std::string("no conversion to ") + charset);
    // Four output bytes are reserved per input byte; the unused rest is cut off below.
    std::string out(utf8.size() * 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char *at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &at, &outLeft);
    // Closed before the result is checked, so the throw leaks no descriptor.
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("cannot convert to ") + charset);
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace tessarin::test
