#pragma once

#include "Win32Api.h"

#include <string>
#include <string_view>

namespace tessarin::win32 {

// The one place where texts cross between the engine and the windows: the
// engine reads and writes the ANSI code page, the windows speak UTF-16.
std::wstring ToWindowText(std::string_view engineText);
// A character the ANSI code page cannot spell becomes the code page's default
// character, as the system's own "A" functions would pass it.
std::string FromWindowText(std::wstring_view windowText);

// The window descriptions are written in UTF-8.
std::wstring FormText(std::string_view utf8);

// What a window's text currently is.
std::wstring WindowTextOf(HWND window);

} // namespace tessarin::win32
