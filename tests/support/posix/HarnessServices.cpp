/*
 * Turns the chosen backend into settings of the POSIX services: every backend but OneProbe works
 * from listings, and only ReadAhead turns on listing ahead.
 */
#include "HarnessServices.h"

#include "EngineHarness.h"

namespace tessarin::test {

using posix::ProbeMode;

HarnessServices::HarnessServices(Backend backend)
    : m_services(backend == Backend::OneProbe ? ProbeMode::OneProbe : ProbeMode::FromListings,
        ListingCache::Policy::Eager(), backend == Backend::UntypedListings ? &m_untyped : nullptr)
{
    if (backend == Backend::ReadAhead)
        m_services.SetListAhead(kReadAheadThreads);
}

} // namespace tessarin::test
