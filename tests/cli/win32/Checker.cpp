#include "Checker.h"

#include "WinText.h"

namespace tessarin::test {

std::wstring CheckerPath()
{
    std::wstring path = Wide(TESSARIN_CHECK_PATH);
    if (!path.empty() && path[0] == L'/')
        path.insert(0, L"Z:");
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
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
