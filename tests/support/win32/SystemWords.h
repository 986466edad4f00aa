#pragma once

#include <string>

namespace tessarin::test {

// FormatMessageW's own text for a Win32 error code, in the user's language,
// as a test spells texts (UTF-8), without the line end and the full stop (or
// ideographic full stop) that close it: what the checker shows for the error.
std::string SystemWords(unsigned long error);

} // namespace tessarin::test
