/*
 * Hands out the services that fit the probe mode. With FromListings, the file system, search, run
 * memory and hints all work on the one m_cache; otherwise searches go live, and callers get null
 * for run memory and hints.
 */
#include "posix/PosixServices.h"

namespace tessarin {

PosixServices::PosixServices(ProbeMode mode, ListingCache::Policy policy, ListingSource *source, ListingClock *clock)
    : m_mode(mode)
    , m_cache(policy, source, clock)
    , m_fileSystem(mode == ProbeMode::FromListings ? &m_cache : nullptr)
    , m_hints(m_cache)
    , m_cachedSearch(m_cache)
{
}

DirectorySearch &PosixServices::search() noexcept
{
    if (m_mode == ProbeMode::FromListings)
        return m_cachedSearch;
    return m_liveSearch;
}

RunMemory *PosixServices::runMemory() noexcept
{
    return m_mode == ProbeMode::FromListings ? &m_cache : nullptr;
}

ReadAheadHints *PosixServices::readAheadHints() noexcept
{
    return m_mode == ProbeMode::FromListings ? &m_hints : nullptr;
}

} // namespace tessarin
