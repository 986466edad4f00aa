#pragma once

#include <string>

namespace tessarin::test {

// The UTF-8 text in the named character set ("GBK", "UTF-8"), as a program
// writes it under a locale of that set; throws when iconv cannot.
std::string InCharset(const std::string &utf8, const char *charset);

} // namespace tessarin::test
