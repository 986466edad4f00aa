#pragma once

#include "ListingSources.h"
#include "PosixServices.h"

namespace tessarin::test {

using posix::PosixServices;

enum class Backend;

// The POSIX services under the engine tests, for the backend chosen.
class HarnessServices {
public:
    explicit HarnessServices(Backend backend);

    FileSystem &fileSystem() noexcept { return m_services.fileSystem(); }
    DirectorySearch &search() noexcept { return m_services.search(); }
    RunMemory *runMemory() noexcept { return m_services.runMemory(); }
    ReadAheadHints *readAheadHints() noexcept { return m_services.readAheadHints(); }

private:
    UntypedSource m_untyped;
    PosixServices m_services;
};

} // namespace tessarin::test
