#pragma once

#include "DirectorySearch.h"
#include "ListingCache.h"
#include "LiveProbe.h"
#include "PosixFolderReader.h"
#include "PosixMissReason.h"

namespace tessarin::posix {

// The directory search answered from the run's folder listings where it can,
// with the same answers as PosixDirectorySearch: a listed regular file matches
// at once, a listed link or untyped entry costs one stat call of its own, a
// pattern is matched against the listed names, and a name the listing lacks is
// missing. Anything a listing cannot settle exactly is asked live.
class PosixListedSearch final : public DirectorySearch {
public:
    PosixListedSearch(ListingCache &cache, PosixFolderReader &reader);

    std::string FindFirstFile(const std::string &path) override;
    bool FindsFile(const std::string &path) override;
    FailureReason ExplainMiss(const std::string &path) override;

private:
    // Why a search that found nothing failed: the path looked at once more,
    // and a near miss of letter case looked up in the folder's listing.
    FailureReason explainMiss(const SearchTarget &target);
    // Splits path into m_target; true when its name holds wildcards.
    bool split(const std::string &path);
    // Its way for a path in another folder than the last one; apart, so that
    // the usual split keeps a small frame.
    [[gnu::noinline]] bool splitAnew(const std::string &path);
    // m_target.native made whole after a split that left it to the first probe needing it.
    void wholeNative();
    bool findName(const SearchTarget &target, const std::string &path);
    std::string findPattern(const SearchTarget &target, const std::string &path);
    // The probe the cache could not answer, asked of the system (through
    // the folder held open, inHeld) and what it learnt told back.
    bool probeLive(const SearchTarget &target, const std::string &path, bool inHeld);

    ListingCache &m_cache;
    PosixFolderReader &m_reader;
    SearchTarget m_target; // the path being probed; kept so its buffers are reused
    std::string m_splitPrefix; // the bytes of the last path before its name; empty when not to be reused
    std::uint64_t m_splitRun = 0; // the run it was split in: a locale may change between runs
    bool m_sameFolder = false; // the last split kept the folder of the one before
    bool m_namesNothing = false; // the split path holds a NUL
    bool m_nativeStale = false; // m_target.native still ends with the name before
    bool m_prefixNamesNothing = false; // m_splitPrefix holds a NUL
    std::uint64_t m_foundMark = ListingCache::kNoMark; // see ListingCache::Probe
    CaseTwinOnWay m_twins; // for the misses below a missing folder
};

} // namespace tessarin::posix
