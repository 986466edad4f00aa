#pragma once

#include <string>
#include <string_view>

namespace tessarin::test {

// The tests are written in UTF-8; the checker reads and writes the ANSI code
// page (936 under the test's locale), and the system takes UTF-16.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// UTF-8 as the ANSI code page spells it.
std::string Ansi(std::string_view utf8);

} // namespace tessarin::test
