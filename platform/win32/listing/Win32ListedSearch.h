#pragma once

#include "DirectorySearch.h"
#include "ListingCache.h"
#include "Win32DirectorySearch.h"

namespace tessarin::win32 {

// The directory search answered from the run's folder listings where they
// settle it, with the same answers as Win32DirectorySearch: a name listed
// exactly as asked is that entry. Everything a listing cannot settle the way
// the system would is asked live: patterns, names the listing lacks or holds
// only in another letter case (the system may still match them, by case or
// by a short 8.3 name), and names the system rewrites (a trailing dot or space).
class Win32ListedSearch final : public DirectorySearch {
public:
    explicit Win32ListedSearch(ListingCache &cache)
        : m_cache(cache)
    {
    }

    std::string FindFirstFile(const std::string &path) override;
    FailureReason ExplainMiss(const std::string &path) override;
    std::u32string NameKey(std::string_view name) const override { return FoldedNameKey(name); }

private:
    ListingCache &m_cache;
    std::uint64_t m_foundMark = ListingCache::kNoMark; // see ListingCache::Probe
};

} // namespace tessarin::win32
