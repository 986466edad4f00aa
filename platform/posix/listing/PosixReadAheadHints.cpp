#include "PosixReadAheadHints.h"

#include "ListingCache.h"
#include "NativePath.h"

namespace tessarin::posix {

bool PosixReadAheadHints::ListsAhead() const
{
    return m_cache.ListsAhead();
}

bool PosixReadAheadHints::ListAhead(const std::string &path)
{
    const std::string native = ToNativePath(path);
    return !NamesNothing(native) && m_cache.ListAhead(native);
}

void PosixReadAheadHints::ProbesAhead(const std::string &folderPath, std::size_t probes)
{
    const std::string native = ToNativePath(folderPath);
    if (!NamesNothing(native))
        m_cache.ExpectProbes(native, probes);
}

} // namespace tessarin::posix
