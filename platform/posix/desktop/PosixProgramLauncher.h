#pragma once

#include "ProgramLauncher.h"

namespace tessarin::posix {

// Starts programs on POSIX systems without a shell: the command is taken apart
// by SplitCommandLine, a program named without a folder is looked for on PATH,
// and it runs in a session of its own as nobody's child, so it outlives us and
// is never left behind as a zombie. The window it opens is its own business.
class PosixProgramLauncher final : public ProgramLauncher {
public:
    void Launch(const std::string &command) override;
};

} // namespace tessarin::posix
