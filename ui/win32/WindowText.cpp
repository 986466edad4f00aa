/*
 * Converts texts in two passes, one call to measure and one to fill. Lengths are passed
 * explicitly, so views need no terminating NUL and results count none.
 */
#include "WindowText.h"

#include "Translate.h"

#include <climits>
#include <stdexcept>

namespace tessarin::win32 {

namespace {

std::wstring wideFrom(UINT codePage, std::string_view text)
{
    // The conversion call takes a length of zero as an error, so empty text returns early.
    if (text.empty())
        return {};
    // The API counts in int, so a larger size would not survive the casts below.
    if (text.size() > std::size_t(INT_MAX))
        throw std::length_error(Translate("a text is longer than the window can hold"));
    const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

} // namespace

std::wstring ToWindowText(std::string_view engineText)
{
    return wideFrom(CP_ACP, engineText);
}

std::string FromWindowText(std::wstring_view windowText)
{
    if (windowText.empty())
        return {};
    if (windowText.size() > std::size_t(INT_MAX))
        throw std::length_error(Translate("a text is longer than a check can take"));
    const int size
        = WideCharToMultiByte(CP_ACP, 0, windowText.data(), int(windowText.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, windowText.data(), int(windowText.size()), text.data(), size, nullptr, nullptr);
    return text;
}

std::wstring FormText(std::string_view utf8)
{
    return wideFrom(CP_UTF8, utf8);
}

std::wstring WindowTextOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One more for the NUL the call writes: a length of 5 needs 6.
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // The length asked for can exceed the real one, so the count copied decides.
    text.resize(std::size_t(copied < 0 ? 0 : copied));
    return text;
}

} // namespace tessarin::win32
