#pragma once

#include "PlatformError.h"

#include <cstdint>
#include <string>

namespace tessarin::win32 {

// True for the errors that mean "nothing at that path" (no such file or
// folder, a file where a folder was expected, a malformed name) rather than a
// failure to look.
bool IsAbsence(std::uint32_t error);

// The errno value the platform's errors carry for a system error code, so
// that the engine tells the same kinds of failure on every platform; the
// words shown are the system's own (SystemMessage).
int ErrnoOf(std::uint32_t error);

// The system's own message for the error code, in the user's language (so
// Chinese on a Chinese Windows), in the ANSI code page: one line, without the
// line end and the full stop the system closes it with.
std::string SystemMessage(std::uint32_t error);

// A PlatformError for the system error code, with its message: NotFound for
// an absence, Unreadable otherwise.
PlatformError ErrorFor(std::uint32_t error, const std::string &path);

} // namespace tessarin::win32
