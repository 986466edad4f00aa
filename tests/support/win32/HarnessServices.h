#pragma once

#include "ReadAheadHints.h"
#include "Win32Services.h"

namespace tessarin::test {

enum class Backend;

// The Windows services under the engine tests, for the backend chosen.
class HarnessServices {
public:
    explicit HarnessServices(Backend backend);

    FileSystem &fileSystem() noexcept { return m_services.fileSystem(); }
    DirectorySearch &search() noexcept { return m_services.search(); }
    RunMemory *runMemory() noexcept { return m_services.runMemory(); }
    // The Windows services take no hints.
    static ReadAheadHints *readAheadHints() noexcept { return nullptr; }

private:
    win32::Win32Services m_services;
};

} // namespace tessarin::test
