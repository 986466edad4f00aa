#pragma once

#include "CachedDirectorySearch.h"
#include "DirectorySearch.h"
#include "FileSystem.h"
#include "ListingCache.h"
#include "PosixDirectorySearch.h"
#include "PosixFileSystem.h"
#include "RunMemory.h"

namespace tessarin::posix {

enum class ProbeMode {
    OneProbe, // one stat call per file, one listing per count
    FromListings, // file probes answered from the run's folder listings
};

// The POSIX services one engine needs, wired together: the file-system
// service, the directory search and, from listings, the cache they share and
// the run memory the engine opens and closes around each run.
class PosixServices {
public:
    explicit PosixServices(ProbeMode mode = ProbeMode::FromListings,
        ListingCache::Policy policy = ListingCache::Policy::Measured(), ListingSource *source = nullptr,
        ListingClock *clock = nullptr);
    PosixServices(const PosixServices &) = delete;
    PosixServices &operator=(const PosixServices &) = delete;

    FileSystem &fileSystem() noexcept { return m_fileSystem; }
    // See PosixFileSystem::SetInterruptCheck.
    void SetInterruptCheck(std::function<bool()> interrupted)
    {
        m_fileSystem.SetInterruptCheck(std::move(interrupted));
    }
    DirectorySearch &search() noexcept;
    // nullptr for one probe per file: nothing to open or close.
    RunMemory *runMemory() noexcept;
    ListingCache &cache() noexcept { return m_cache; }

private:
    ProbeMode m_mode;
    ListingCache m_cache;
    PosixFileSystem m_fileSystem;
    PosixDirectorySearch m_liveSearch;
    CachedDirectorySearch m_cachedSearch;
};

} // namespace tessarin::posix
