#pragma once

#include "DirectorySearch.h"
#include "FileSystem.h"
#include "ListingCache.h"
#include "MonotonicClock.h"
#include "PosixDirectorySearch.h"
#include "PosixFileSystem.h"
#include "PosixFolderReader.h"
#include "PosixListedSearch.h"
#include "PosixReadAheadHints.h"
#include "RunMemory.h"

namespace tessarin::posix {

enum class ProbeMode {
    OneProbe, // one stat call per file, one listing per count
    FromListings, // file probes answered from the run's folder listings
};

// The POSIX services one engine needs, wired together: the file-system
// service, the directory search and, from listings, the cache they share, the
// read-ahead hints it takes and the run memory the engine opens and closes around each run.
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
    // Lists counted folders ahead on this many worker threads (0, the
    // default: none), and up to diskThreads once the listings wait for the disk.
    void SetListAhead(unsigned threads, unsigned diskThreads = 0);
    // nullptr for one probe per file: no listing to tell of the checks to come.
    ReadAheadHints *readAheadHints() noexcept;

private:
    ProbeMode m_mode;
    PosixFolderReader m_reader;
    MonotonicClock m_systemClock;
    ListingCache m_cache;
    PosixFileSystem m_fileSystem;
    PosixReadAheadHints m_hints;
    PosixDirectorySearch m_liveSearch;
    PosixListedSearch m_listedSearch;
};

} // namespace tessarin::posix
