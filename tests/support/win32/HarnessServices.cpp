/*
 * Picks the probe mode of the Windows services: every backend but OneProbe works from listings.
 */
#include "HarnessServices.h"

#include "EngineHarness.h"

namespace tessarin::test {

HarnessServices::HarnessServices(Backend backend)
    : m_services(backend == Backend::OneProbe ? win32::ProbeMode::OneProbe : win32::ProbeMode::FromListings,
        ListingPolicy::Eager())
{
}

} // namespace tessarin::test
