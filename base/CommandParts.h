#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// A command text taken apart into the program to start and its arguments.
struct CommandParts {
    std::string program;
    std::vector<std::string> arguments;
};

// Takes a command apart the way the system's launcher reads it, with no shell
// involved. Spaces and tabs separate words; double quotes group a word and are
// dropped; "\" is a path separator, never an escape. A program in quotes ends
// at the closing quote. An unquoted one may hold spaces: the longest run of
// leading words that namesProgram accepts is the program, otherwise the first
// word is. An empty or blank command gives an empty program.
CommandParts SplitCommandLine(std::string_view command, const std::function<bool(const std::string &)> &namesProgram);

} // namespace tessarin
