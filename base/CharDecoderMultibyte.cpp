// Decoding through the C library's multibyte functions, in the locale the
// program took from its environment: the POSIX systems' and the stub's way.
#include "CharDecoder.h"

#include <cwchar>

namespace tessarin {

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
