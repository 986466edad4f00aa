#include "CommandParts.h"

namespace tessarin {

namespace {

// Space, tab and the double quote are single bytes in every character set the
// locale may use (their values never occur inside a wider character), so the
// text is scanned byte by byte.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

std::vector<std::string> splitArguments(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t pos = skipBlanks(text, 0);
    while (pos < text.size()) {
        std::string word;
        bool quoted = false;
        for (; pos < text.size() && (quoted || !isBlank(text[pos])); ++pos) {
            if (text[pos] == '"')
                quoted = !quoted;
            else
                word += text[pos];
        }
        words.push_back(std::move(word));
        pos = skipBlanks(text, pos);
    }
    return words;
}

} // namespace

CommandParts SplitCommandLine(std::string_view command, const std::function<bool(const std::string &)> &namesProgram)
{
    CommandParts result;
    const std::size_t start = skipBlanks(command, 0);
    if (start == command.size())
        return result;

    if (command[start] == '"') {
        const std::size_t close = command.find('"', start + 1);
        const std::size_t end = close == std::string_view::npos ? command.size() : close;
        result.program = std::string(command.substr(start + 1, end - start - 1));
        if (close != std::string_view::npos)
            result.arguments = splitArguments(command.substr(close + 1));
        return result;
    }

    // The ends of the leading runs of words, shortest first.
    std::vector<std::size_t> ends;
    for (std::size_t pos = start; pos < command.size();) {
        while (pos < command.size() && !isBlank(command[pos]))
            ++pos;
        ends.push_back(pos);
        pos = skipBlanks(command, pos);
    }
    std::size_t programEnd = ends.front();
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        if (namesProgram(std::string(command.substr(start, *it - start)))) {
            programEnd = *it;
            break;
        }
    }
    result.program = std::string(command.substr(start, programEnd - start));
    result.arguments = splitArguments(command.substr(programEnd));
    return result;
}

} // namespace tessarin
