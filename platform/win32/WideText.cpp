/*
 * Converts text between UTF-16 and the ANSI code page or UTF-8. Both conversions to wide text
 * share one helper that measures, then fills. The way back converts the whole text at once, and
 * goes through it again by character only when the system reports a substitution. Nothing here
 * reports an error: empty, oversized or unconvertible input gives an empty string.
 */
#include "win32/WideText.h"

#include "win32/WindowsApi.h"

#include <climits>
#include <cstdio>

namespace tessarin::win32 {

namespace {

std::wstring toWide(UINT codePage, std::string_view text)
{
    // The system call takes an int length and fails on zero, so both ends are settled before the
    // cast.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::wstring AnsiToWide(std::string_view ansi)
{
    return toWide(CP_ACP, ansi);
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    return toWide(CP_UTF8, utf8);
}

std::string WideToAnsi(std::wstring_view wide)
{
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const UINT codePage = GetACP();
    // A UTF-8 code page spells everything, and takes no flags.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    // The system rejects this pointer for UTF-8, so there the flag stays FALSE and the first pass
    // is the result.
    BOOL *const askDefaulted = codePage == CP_UTF8 ? nullptr : &defaulted;
    const auto convert = [&](std::wstring_view part, std::string &out) {
        const int size = static_cast<int>(part.size());
        const int length = WideCharToMultiByte(codePage, flags, part.data(), size, nullptr, 0, nullptr, nullptr);
        if (length <= 0)
            return;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length));
        WideCharToMultiByte(codePage, flags, part.data(), size, out.data() + at, length, nullptr, askDefaulted);
    };
    std::string ansi;
    convert(wide, ansi);
    if (!defaulted)
        return ansi;
    // Character by character (a surrogate pair as one), to escape only those
    // the code page has no bytes for.
    ansi.clear();
    for (std::size_t i = 0; i < wide.size();) {
        std::size_t width = 1;
        char32_t code = wide[i];
        if (IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1])) {
            width = 2;
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((static_cast<char32_t>(wide[i]) - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
        }
        defaulted = FALSE;
        std::string bytes;
        // Half a pair is never converted; its empty bytes lead to the escape, such as <U+D83D>.
        const bool loneSurrogate = code >= 0xD800 && code <= 0xDFFF;
        if (!loneSurrogate)
            convert(wide.substr(i, width), bytes);
        if (bytes.empty() || defaulted) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(code));
            ansi.append(escape);
        } else {
            ansi.append(bytes);
        }
        i += width;
    }
    return ansi;
}

} // namespace tessarin::win32
