#include "DirectoryListing.h"

#include "FolderRead.h"
#include "PlatformError.h"

namespace tessarin::posix {

EntryCounts ListDirectory(const std::string &nativePath)
{
    // The count's pass of a listing, holding no names: the same loop a
    // listing for the run is read by, so the two count alike.
    ListingSource source;
    std::uint64_t statCalls = 0;
    const FolderRead read = ReadFolder(nativePath, source, true, 0, statCalls);
    if (read.error != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, read.error);
    return read.counts;
}

} // namespace tessarin::posix
