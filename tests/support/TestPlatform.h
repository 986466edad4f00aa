#pragma once

#include <string>

namespace tessarin::test {

// A device the system opens but that is no file: no manifest can be read from it.
std::string NullDevicePath();

// True when the tests run under Wine, whose answers differ from Windows' own
// in a few documented places; false on every other system.
bool RunningUnderWine();

} // namespace tessarin::test
