#pragma once

#include <filesystem>
#include <string>

namespace tessarin::test {

// tessarin-check.exe of this build, as the tests start it.
inline const std::string kChecker = TESSARIN_CHECK_PATH;

// A path as the tests spell texts: UTF-8, which is this program's code page.
std::string PathText(const std::filesystem::path &path);

// FormatMessageW's own text for a Win32 error code, in the user's language,
// as a test spells texts (UTF-8), without the line end and the full stop (or
// ideographic full stop) that close it: what the checker shows for the error.
std::string SystemWords(unsigned long error);

// Text escaped as the checker's JSON writer escapes a path: backslashes and
// quotes only.
std::string JsonQuoted(const std::string &utf8);

} // namespace tessarin::test
