#pragma once

#include <filesystem>
#include <string>

namespace tessarin::test {

// tessarin-check.exe of this build, as the tests start it.
inline const std::string kChecker = TESSARIN_CHECK_PATH;

// A path as the tests spell texts: UTF-8, which is this program's code page.
std::string PathText(const std::filesystem::path &path);

// Text escaped as the checker's JSON writer escapes a path: backslashes and
// quotes only.
std::string JsonQuoted(const std::string &utf8);

} // namespace tessarin::test
