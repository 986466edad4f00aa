#pragma once

#include <string>

namespace tessarin::test {

// tessarin-check.exe of this build, as this system names it (a Unix path of
// the build is reached through Wine's drive Z:).
std::wstring CheckerPath();

// Text escaped as the checker's JSON writer escapes a path: backslashes and
// quotes only.
std::string JsonQuoted(const std::string &utf8);

} // namespace tessarin::test
