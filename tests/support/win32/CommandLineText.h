#pragma once

#include <string>
#include <vector>

namespace tessarin::test {

// One command line that the child's C library splits back into exactly these
// arguments (the rules of CommandLineToArgvW: quotes, and backslashes doubled
// before a quote).
std::wstring CommandLineText(const std::vector<std::wstring> &args);

// A program's path as CreateProcessW takes it, from UTF-8; a path of the build
// machine's ("/...") is reached through Wine's drive Z:.
std::wstring ProgramPath(const std::string &utf8);

} // namespace tessarin::test
