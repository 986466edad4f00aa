/*
 * Copies the path first, then changes separators in place: by plain byte replacement where that is
 * exact, otherwise by walking the characters.
 */
#include "NativePath.h"

#include "CharText.h"
#include "LocaleEncoding.h"

#include <algorithm>

namespace tessarin {

std::string ToNativePath(std::string_view systemPath)
{
    std::string native;
    AssignNativePath(native, systemPath);
    return native;
}

void AssignNativePath(std::string &native, std::string_view systemPath)
{
    native.assign(systemPath);
    if (native.find('\\') == std::string::npos)
        return;
    // In UTF-8 (and ASCII) a "\" byte is always the character itself.
    if (LocaleIsUtf8()) {
        std::replace(native.begin(), native.end(), '\\', '/');
        return;
    }
    const CharText text(systemPath);
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In Shift-JIS the bytes 83 5C are one character: width is 2, so the 5C is stepped over
        // and kept.
        const std::size_t width = text.slice(i, 1).size();
        if (text.at(i) == U'\\')
            native[byte] = '/';
        byte += width;
    }
}

} // namespace tessarin
