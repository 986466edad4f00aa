#pragma once

#include "DirectoryListing.h"
#include "DirectoryStream.h"
#include "FolderListing.h"
#include "ListingSource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessarin::posix {

// One pass over a folder, as a count or the probes into it need it.
struct FolderRead {
    int error = 0; // errno of the open or the listing, 0 when read to the end
    bool openFailed = false;
    bool tooLarge = false; // more names than may be held: the listing is incomplete
    bool reached = false; // a lookup in the folder got past its permissions
    std::unique_ptr<FolderListing> listing = std::make_unique<FolderListing>();
    EntryCounts counts;
};

// With resolve, links and untyped entries get their stat call now (the count
// needs them, and fails on one it cannot make); without, they stay Unresolved
// until probed. statCalls counts the calls made. Safe on any thread as long
// as source is.
FolderRead ReadFolder(
    const std::string &nativePath, ListingSource &source, bool resolve, std::size_t maxNames, std::uint64_t &statCalls);
// The same over a folder opened already.
FolderRead ReadFolder(
    DirectoryStream &folder, ListingSource &source, bool resolve, std::size_t maxNames, std::uint64_t &statCalls);

} // namespace tessarin::posix
