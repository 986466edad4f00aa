#include "PosixServices.h"

namespace tessarin::posix {

PosixServices::PosixServices(ProbeMode mode, ListingCache::Policy policy, ListingSource *source, ListingClock *clock)
    : m_mode(mode)
    , m_cache(policy, source, clock)
    , m_fileSystem(mode == ProbeMode::FromListings ? &m_cache : nullptr)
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

} // namespace tessarin::posix
