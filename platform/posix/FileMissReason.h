#pragma once

#include "FailureReason.h"
#include "posix/LiveProbe.h"

#include <sys/types.h>

namespace tessarin {

class FolderListing;

// Why a file probe found no regular file, asked only once the probe has
// failed, so a run without errors never pays for it. statError is the probe's
// errno, or 0 when it found something else (mode then tells what). listing,
// when the caller holds the folder's names, settles a near miss of letter
// case without reading the folder again.
FailureReason ExplainFileMiss(
    const SearchTarget &target, int statError, mode_t mode, const FolderListing *listing = nullptr);

// Why a pattern matched no regular file: folderError is the errno of opening
// its folder (0 when it was read).
FailureReason ExplainPatternMiss(int folderError);

// The word for what is at a path that is not a regular file: "folder",
// "link-to-folder", "device", "fifo", "socket" or "other".
const char *EntryWordOf(const std::string &nativePath, mode_t mode);

} // namespace tessarin
