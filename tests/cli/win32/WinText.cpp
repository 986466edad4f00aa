/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, always by way of UTF-16; the public
 * functions only choose the code page.
 */
#include "WinText.h"

#include <windows.h>

namespace tessarin::test {

namespace {

std::wstring toWide(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    // With no buffer the call only counts. The explicit length leaves out a terminator, so n is
    // the exact size: "中" is 3 bytes in UTF-8 and gives 1.
    const int n = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string fromWide(UINT codePage, std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n =
        ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

} // namespace

std::wstring Wide(std::string_view utf8)
{
    return toWide(CP_UTF8, utf8);
}

std::string Utf8(std::wstring_view wide)
{
    return fromWide(CP_UTF8, wide);
}

std::string Ansi(std::string_view utf8)
{
    // Characters the code page lacks come out as its default character.
    return fromWide(CP_ACP, Wide(utf8));
}

} // namespace tessarin::test
