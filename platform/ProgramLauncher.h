#pragma once

#include <string>

namespace tessarin {

// Starts programs from a command text and never waits for them.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the command (a program and its arguments) detached, in a normal
    // window that takes the focus, and returns at once. Throws LaunchError when
    // the program cannot be started.
    virtual void Launch(const std::string &command) = 0;
};

} // namespace tessarin
