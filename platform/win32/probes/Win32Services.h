#pragma once

#include "DirectorySearch.h"
#include "FileSystem.h"
#include "FolderListings.h"
#include "ListedDirectorySearch.h"
#include "RunMemory.h"
#include "Win32DirectorySearch.h"
#include "Win32FileSystem.h"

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
    explicit Win32Services(ProbeMode mode = ProbeMode::FromListings,
        FolderListings::Policy policy = FolderListings::Policy::Measured(), ListingClock *clock = nullptr)
        : m_mode(mode)
        , m_listings(policy, clock)
        , m_fileSystem(mode == ProbeMode::FromListings ? &m_listings : nullptr)
        , m_listedSearch(m_listings)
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
    RunMemory *runMemory() noexcept { return m_mode == ProbeMode::FromListings ? &m_listings : nullptr; }
    FolderListings &listings() noexcept { return m_listings; }

private:
    ProbeMode m_mode;
    FolderListings m_listings;
    Win32FileSystem m_fileSystem;
    Win32DirectorySearch m_liveSearch;
    ListedDirectorySearch m_listedSearch;
};

} // namespace tessarin::win32
