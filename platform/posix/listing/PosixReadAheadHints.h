#pragma once

#include "ReadAheadHints.h"

namespace tessarin {
class ListingCache;
}

namespace tessarin::posix {

// The hints passed on to the run's listing cache, which lists ahead and
// answers a folder's probes in a row from one listing.
class PosixReadAheadHints final : public ReadAheadHints {
public:
    explicit PosixReadAheadHints(ListingCache &cache)
        : m_cache(cache)
    {
    }

    bool ListsAhead() const override;
    bool ListAhead(const std::string &path) override;
    void ProbesAhead(const std::string &folderPath, std::size_t probes) override;

private:
    ListingCache &m_cache;
};

} // namespace tessarin::posix
