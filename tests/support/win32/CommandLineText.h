#pragma once

#include <string>
#include <vector>

namespace tessarin::test {

// One command line that the child's C library splits back into exactly these
// arguments (the rules of CommandLineToArgvW: quotes, and backslashes doubled
// before a quote).
std::wstring CommandLineText(const std::vector<std::wstring> &args);

} // namespace tessarin::test
