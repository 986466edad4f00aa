#pragma once

#include "DirectoryStream.h"
#include "FolderReader.h"
#include "ListingSource.h"

#include <cstdint>
#include <string>

namespace tessarin::posix {

// The one loop that reads a folder for a count or a listing. With resolve,
// links and untyped entries get their stat call now (the count needs them,
// and fails on one it cannot make); without, they stay Unresolved until
// probed. statCalls counts the calls made. With learnLinks as well, every
// Folder reached through a link is marked so (an untyped one costs a call
// more), for a generation that may be asked not to enter them. Safe on any
// thread as long as source is.
FolderRead ReadFolder(
    const std::string &nativePath, ListingSource &source, bool resolve, std::size_t maxNames, std::uint64_t &statCalls);
// The same over a folder opened already.
FolderRead ReadFolder(DirectoryStream &folder, ListingSource &source, bool resolve, std::size_t maxNames,
    std::uint64_t &statCalls, bool learnLinks = false);

} // namespace tessarin::posix
