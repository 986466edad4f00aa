#pragma once

#include <string>

namespace tessarin::test {

// A device the system opens but that is no file: no manifest can be read from it.
std::string NullDevicePath();

// A device that would never end if read as a file; "NUL" where there is none.
std::string EndlessDevicePath();

// True where the file system matches names without regard to letter case.
bool NamesIgnoreCase();

// The system's words, as the checker tells them, for a path where nothing
// is (strerror's; on Windows FormatMessageW's, in the user's language), and
// for a folder opened as a file.
std::string NoSuchFileWords();
std::string FolderAsFileWords();

// True when the tests run under Wine, whose answers differ from Windows' own
// in a few documented places; false on every other system.
bool RunningUnderWine();

} // namespace tessarin::test
