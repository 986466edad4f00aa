#pragma once

#include "ProgramLauncher.h"

namespace tessarin::win32 {

// Starts programs with CreateProcessW, no shell involved: the command is a
// program path, in quotes or not, and its arguments. The program is found
// before the start (a bare name on the system's search path, ".exe" added
// when it has no extension) and named to CreateProcessW as the application,
// so the system never guesses where a path with spaces ends. It opens in a
// normal window that takes the focus; nothing waits for it.
class Win32ProgramLauncher final : public ProgramLauncher {
public:
    void Launch(const std::string &command) override;
};

} // namespace tessarin::win32
