#include "Checker.h"

#include "win32/WideText.h"
#include "win32/WindowsApi.h"

#include <string_view>

namespace tessarin::test {

std::string PathText(const std::filesystem::path &path)
{
    return win32::WideToAnsi(path.wstring());
}

std::string SystemWords(unsigned long error)
{
    wchar_t *text = nullptr;
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring words = length > 0 ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!words.empty() && std::wstring_view(L" \r\n.\u3002").find(words.back()) != std::wstring_view::npos)
        words.pop_back();
    return win32::WideToAnsi(words);
}

std::string JsonQuoted(const std::string &utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace tessarin::test
