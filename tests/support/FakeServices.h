#pragma once

#include "LaunchError.h"
#include "MessageBox.h"
#include "ProgramLauncher.h"

#include <cerrno>
#include <set>
#include <string>
#include <vector>

namespace tessarin {

// Records every launch; a command not listed as startable fails as a real
// launch of a missing program would.
class FakeProgramLauncher final : public ProgramLauncher {
public:
    std::set<std::string> startable;
    std::vector<std::string> launched; // every command asked for, started or not

    void Launch(const std::string &command) override
    {
        launched.push_back(command);
        if (startable.count(command) == 0)
            throw LaunchError(command, ENOENT);
    }
};

// Records every prompt and returns at once, as if OK were pressed.
class FakeMessageBox final : public MessageBox {
public:
    std::vector<std::string> shown;

    void Show(const std::string &prompt) override { shown.push_back(prompt); }
};

} // namespace tessarin
