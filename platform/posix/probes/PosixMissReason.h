#pragma once

#include "FailureReason.h"
#include "LiveProbe.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace tessarin {
class FolderListing;
}

namespace tessarin::posix {

// For a path that is missing: the folder on its way (or the path itself)
// that is there only under another letter case. Asked only once a check has
// failed. It keeps what it found along the last way it looked, and answers a
// path below the same missing folder from that, once a stat call shows the
// folder above it unchanged, so the many misses below one folder cost little more.
class CaseTwinOnWay {
public:
    struct Twin {
        std::string written; // the name as the path has it
        std::string found; // the name in the folder
        bool ofPath = false; // written is the path's own last name, not a folder on its way
    };
    std::optional<Twin> Find(const std::string &nativePath);
    // True when the path lies at or below the missing folder of the last
    // look, still missing; twin is then that look's answer.
    bool Recall(const std::string &nativePath, std::optional<Twin> &twin) const;

private:
    // Folders looked at on the way up at most: each costs a stat call of a
    // path that may be long, and a near miss so far above says little.
    static constexpr int kMaxStepsUp = 32;

    bool remembers(const std::string &nativePath) const;

    std::string m_missing; // the highest missing folder of the last way; "" for none
    std::string m_parentPath; // the folder above it; "" when the look gave up below it
    struct stat m_parent { }; // as it was then
    std::optional<Twin> m_twin;
};

// "the folder it would be in is missing", naming the twin on its way, for the
// reason of a path below that folder.
std::string FolderMissingMessage(const CaseTwinOnWay::Twin &twin);

// Why a file probe found no regular file, asked only once the probe has
// failed, so a run without errors never pays for it. statError is the probe's
// errno, or 0 when it found something else (mode then tells what). listing,
// when the caller holds the folder's names, settles a near miss of letter
// case without reading the folder again. twins, when given, answers for the
// folders on the way (a fresh one is used otherwise).
FailureReason ExplainFileMiss(const SearchTarget &target, int statError, mode_t mode,
    const FolderListing *listing = nullptr, CaseTwinOnWay *twins = nullptr);

// Why a pattern matched no regular file: folderError is the errno of opening
// its folder (0 when it was read).
FailureReason ExplainPatternMiss(const SearchTarget &target, int folderError, CaseTwinOnWay *twins = nullptr);

// The word for what is at a path that is not a regular file: "folder",
// "link-to-folder", "device", "fifo", "socket" or "other".
const char *EntryWordOf(const std::string &nativePath, mode_t mode);

} // namespace tessarin::posix
