// The composition root of the POSIX build.
#include "Platform.h"
#include "PlatformTuning.h"
#include "PosixContentDigest.h"
#include "PosixDirectorySearch.h"
#include "PosixProgramLauncher.h"
#include "PosixRegistry.h"
#include "PosixServices.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace tessarin {

namespace {

class PosixCheckServices final : public CheckServices {
public:
    PosixCheckServices()
    {
        const unsigned threads = listAheadThreads();
        m_services.SetListAhead(
            threads, std::getenv("TESSARIN_LIST_AHEAD") != nullptr ? threads : PlatformTuning::kDiskThreads);
    }

    FileSystem &fileSystem() noexcept override { return m_services.fileSystem(); }
    DirectorySearch &search() noexcept override { return m_services.search(); }
    RunMemory *runMemory() noexcept override { return m_services.runMemory(); }
    ReadAheadHints *readAheadHints() noexcept override { return m_services.readAheadHints(); }
    void SetInterruptCheck(std::function<bool()> interrupted) override
    {
        m_services.SetInterruptCheck(std::move(interrupted));
    }

private:
    // kListAheadThreads unless the machine has fewer cores to spare (the
    // checking thread and the one reading the manifest come first), or
    // TESSARIN_LIST_AHEAD gives the number, for the disk too (0: none, and
    // the manifest is read on the checking thread too), for measuring.
    static unsigned listAheadThreads()
    {
        if (const char *given = std::getenv("TESSARIN_LIST_AHEAD")) {
            const long n = std::strtol(given, nullptr, 10);
            return n <= 0 ? 0 : unsigned(std::min(n, PlatformTuning::kMostListAheadThreads));
        }
        const unsigned cores = std::thread::hardware_concurrency();
        return cores <= 1 ? 0 : cores <= 3 ? 1 : std::min(PlatformTuning::kListAheadThreads, cores - 2);
    }

    posix::PosixServices m_services;
};

} // namespace

std::unique_ptr<CheckServices> MakeCheckServices()
{
    return std::make_unique<PosixCheckServices>();
}

std::unique_ptr<Registry> MakeRegistry()
{
    return std::make_unique<posix::PosixRegistry>();
}

std::unique_ptr<ProgramLauncher> MakeProgramLauncher()
{
    return std::make_unique<posix::PosixProgramLauncher>();
}

std::unique_ptr<DirectorySearch> MakeDirectorySearch()
{
    return std::make_unique<posix::PosixDirectorySearch>();
}

std::unique_ptr<ContentDigest> MakeContentDigest()
{
    return std::make_unique<posix::PosixContentDigest>();
}

} // namespace tessarin
