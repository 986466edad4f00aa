/*
 * Rewrites paths held with "\" into this system's form, changing only real separator characters.
 * Where a byte of that value can sit inside a wider character, the text is walked through
 * CharText; otherwise plain bytes are enough.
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
    // Without such a byte there is nothing to change, so the locale is not asked and nothing is
    // decoded.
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
        const std::size_t width = text.slice(i, 1).size();
        if (text.at(i) == U'\\')
            native[byte] = '/';
        // One byte replaces one byte, so native keeps systemPath's length and this offset holds
        // for both.
        byte += width;
    }
}

void AssignRelativeNativePath(std::string &native, std::string_view relativePath)
{
    native.clear();
    const auto addName = [&native](std::string_view name) {
        if (name.empty() || name == ".")
            return;
        if (!native.empty())
            native += NativeSeparator();
        native.append(name);
    };
    // In UTF-8 (and ASCII) a separator byte is always the character itself.
    if (LocaleIsUtf8() || IsAscii(relativePath)) {
        std::size_t start = 0;
        // The pass at i == size() closes the last name and is tested first, so no byte beyond the
        // end is read. "a\.\b/" gives "a", ".", "b" and "", which leaves a and b.
        for (std::size_t i = 0; i <= relativePath.size(); ++i) {
            if (i == relativePath.size() || relativePath[i] == '\\' || relativePath[i] == '/') {
                addName(relativePath.substr(start, i - start));
                start = i + 1;
            }
        }
        return;
    }
    const CharText text(relativePath);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i) == U'\\' || text.at(i) == U'/') {
            addName(text.slice(start, i - start));
            start = i + 1;
        }
    }
}

} // namespace tessarin
