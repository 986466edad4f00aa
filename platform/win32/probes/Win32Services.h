#pragma once

#include "DirectorySearch.h"
#include "FileSystem.h"
#include "ListingCache.h"
#include "RunMemory.h"
#include "Win32DirectorySearch.h"
#include "Win32FileSystem.h"
#include "Win32FolderReader.h"
#include "Win32ListedSearch.h"

namespace tessarin::win32 {

enum class ProbeMode {
    OneProbe, // one search per file, one listing per count
    FromListings, // file probes answered from the run's folder listings
};

// The Windows services one engine needs, wired together: the file-system
// service, the directory search and, from listings, the listings they share
// and the run memory the engine opens and closes around each run.
class Win32Services {
public:
    explicit Win32Services(ProbeMode mode = ProbeMode::FromListings, ListingPolicy policy = ListingPolicy::Measured(),
        ListingClock *clock = nullptr)
        : m_mode(mode)
        , m_cache(policy, m_reader, clock != nullptr ? *clock : m_systemClock)
        , m_fileSystem(mode == ProbeMode::FromListings ? &m_cache : nullptr)
        , m_listedSearch(m_cache)
    {
    }
    Win32Services(const Win32Services &) = delete;
    Win32Services &operator=(const Win32Services &) = delete;

    FileSystem &fileSystem() noexcept { return m_fileSystem; }
    DirectorySearch &search() noexcept
    {
        if (m_mode == ProbeMode::FromListings)
            return m_listedSearch;
        return m_liveSearch;
    }
    // nullptr for one search per file: nothing to open or close.
    RunMemory *runMemory() noexcept { return m_mode == ProbeMode::FromListings ? &m_cache : nullptr; }
    ListingCache &cache() noexcept { return m_cache; }

private:
    ProbeMode m_mode;
    Win32FolderReader m_reader;
    TickClock m_systemClock;
    ListingCache m_cache;
    Win32FileSystem m_fileSystem;
    Win32DirectorySearch m_liveSearch;
    Win32ListedSearch m_listedSearch;
};

} // namespace tessarin::win32
