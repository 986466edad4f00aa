#pragma once

#include <string>
#include <string_view>

namespace tessarin::win32 {

// An engine path (ANSI code page) in the wide form the file API takes. Short
// paths pass as they are, so the system reads them as any program's; from
// near MAX_PATH on, the path is made absolute, its "/" made "\" and "." and
// ".." resolved, as the system does for short ones, and given the \\?\ form
// that lifts the length limit.
std::wstring ToWidePath(std::string_view ansiPath);

// The same for a wide path built from one (a folder with "\*" appended, say).
std::wstring LongFormOf(std::wstring path);

} // namespace tessarin::win32
