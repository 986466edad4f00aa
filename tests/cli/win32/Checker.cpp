/*
 * Builds narrow path text and quoted JSON strings.
 */
#include "Checker.h"

#include "WideText.h"

namespace tessarin::test {

std::string PathText(const std::filesystem::path &path)
{
    return win32::WideToAnsi(path.wstring());
}

std::string JsonQuoted(const std::string &utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // UTF-8 continuation bytes are never below 0x80, so testing single bytes cannot split a
        // character.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace tessarin::test
