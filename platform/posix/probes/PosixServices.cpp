/*
 * Wires one engine's services around a single reader and cache, and lets the mode choose between
 * live probes and listings. In OneProbe mode the cache still exists, but the file system gets no
 * pointer to it.
 */
#include "PosixServices.h"

#include "ListingAhead.h"

namespace tessarin::posix {

PosixServices::PosixServices(ProbeMode mode, ListingCache::Policy policy, ListingSource *source, ListingClock *clock)
    : m_mode(mode)
    , m_reader(source)
    , m_cache(policy, m_reader, clock != nullptr ? *clock : m_systemClock)
    , m_fileSystem(mode == ProbeMode::FromListings ? &m_cache : nullptr, &m_reader)
    , m_hints(m_cache)
    , m_listedSearch(m_cache, m_reader)
{
}

void PosixServices::SetListAhead(unsigned threads, unsigned diskThreads)
{
    // Takes the earlier lister away first, so 0 threads leaves none and a repeated call replaces
    // it.
    m_cache.SetAhead(nullptr);
    if (threads > 0)
        m_cache.SetAhead(
            std::make_unique<ListingAhead>(threads, diskThreads, m_reader.Source(), m_cache.policy().maxNamesHeld));
}

DirectorySearch &PosixServices::search() noexcept
{
    if (m_mode == ProbeMode::FromListings)
        return m_listedSearch;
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

} // namespace tessarin::posix
