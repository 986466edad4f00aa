// The composition root of the POSIX build.
#include "NativePath.h"
#include "Platform.h"
#include "PlatformTuning.h"
#include "posix/PosixDirectorySearch.h"
#include "posix/PosixProgramLauncher.h"
#include "posix/PosixRegistry.h"
#include "posix/PosixServices.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessarin {

namespace {

class PosixCheckServices final : public CheckServices {
public:
    PosixCheckServices()
    {
        const unsigned threads = listAheadThreads();
        m_services.cache().SetListAhead(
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

    PosixServices m_services;
};

} // namespace

std::unique_ptr<CheckServices> MakeCheckServices()
{
    return std::make_unique<PosixCheckServices>();
}

std::unique_ptr<Registry> MakeRegistry()
{
    return std::make_unique<PosixRegistry>();
}

std::unique_ptr<ProgramLauncher> MakeProgramLauncher()
{
    return std::make_unique<PosixProgramLauncher>();
}

std::unique_ptr<DirectorySearch> MakeDirectorySearch()
{
    return std::make_unique<PosixDirectorySearch>();
}

char NativeSeparator() noexcept
{
    return '/';
}

std::string ExecutableFolder()
{
    // The link's target, in the bytes the kernel holds, however long.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos)
                return {};
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace tessarin
