/*
 * Builds the command line and program path for starting a Windows child, quoting only the
 * arguments that need it.
 */
#include "CommandLineText.h"

#include "WideText.h"

namespace tessarin::test {

namespace {

void appendQuoted(std::wstring &line, std::wstring_view arg)
{
    if (!line.empty())
        line += L' ';
    // An empty argument has to be quoted too, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring_view::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    // Backslashes are held back until the next character decides their number: one before a quote
    // is written as three, then the quote.
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // The closing quote follows, so trailing backslashes are doubled as well.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

} // namespace

std::wstring CommandLineText(const std::vector<std::wstring> &args)
{
    std::wstring line;
    for (const std::wstring &arg : args)
        appendQuoted(line, arg);
    return line;
}

std::wstring ProgramPath(const std::string &utf8)
{
    std::wstring path = win32::Utf8ToWide(utf8);
    if (!path.empty() && path[0] == L'/')
        path.insert(0, L"Z:");
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

} // namespace tessarin::test
