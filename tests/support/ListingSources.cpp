/*
 * Draws a repeatable yes or no from each name and the seed.
 */
#include "ListingSources.h"

#include <functional>

namespace tessarin::test {

using posix::ListingSource;

bool MixedSource::pick(const std::string &text) const
{
    return ((std::hash<std::string> {}(text) ^ m_seed) * 0x9E3779B97F4A7C15ull) >> 63;
}

unsigned char MixedSource::ReportedType(const dirent &entry)
{
    return pick(entry.d_name) ? static_cast<unsigned char>(DT_UNKNOWN) : entry.d_type;
}

bool MixedSource::NamesAreExact(const std::string &nativeFolder)
{
    // The added slash gives a folder's draw a different text from its bare path.
    return pick(nativeFolder + "/") && ListingSource::NamesAreExact(nativeFolder);
}

} // namespace tessarin::test
