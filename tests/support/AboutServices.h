#pragma once

#include "FakeRegistry.h"
#include "FakeServices.h"
#include "Platform.h"

#include <memory>

namespace tessarin {

// What the About procedures are given in their tests: the registry, the
// launcher and the message box faked and recording, the search the system's
// own (the viewer is looked for in real folders).
struct AboutServices {
    FakeRegistry registry;
    FakeProgramLauncher launcher;
    const std::unique_ptr<DirectorySearch> searchService = MakeDirectorySearch();
    DirectorySearch &search = *searchService;
    FakeMessageBox messageBox;
};

} // namespace tessarin
