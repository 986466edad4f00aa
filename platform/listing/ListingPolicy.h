#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tessarin {

// What decides how a run's folder listings are kept, on every system: when a
// folder is listed for the probes into it, how long a listing may answer, and
// how many names are held. The caches ask it and decide nothing of their own,
// so the two systems cannot drift apart. Its figures were measured on each
// system and are that backend's (Measured, Eager).
struct ListingPolicy {
    // A listing answers for this long after it was taken, so that a file
    // removed during a run is seen missing at the latest a second later.
    static constexpr std::int64_t kMaxListingAgeMs = 1000;
    // As probesBeforeListing: probes never list a folder; only the listing a
    // count reads anyway answers them.
    static constexpr std::uint32_t kNeverForProbes = UINT32_MAX;

    // Plain probes in a row into a folder that no count listed before listing
    // it is considered. 0 (as 1) lists at the first probe: no probe is asked
    // live first.
    std::uint32_t probesBeforeListing;
    // Then the folder is listed once its probes reach one for this many bytes
    // of its size, where the system tells a folder's size cheaply; 0 lists
    // without asking.
    std::uint32_t bytesPerProbe;
    // The most names held at once over all listings; a folder with more is never kept.
    std::size_t maxNamesHeld;
    // The most folders known at once (listed or only counted probes).
    std::size_t maxFoldersTracked;

    // The figures chosen from this system's benchmark.
    static ListingPolicy Measured();
    // Every probe answered from a listing: for the comparison with one probe per file.
    static ListingPolicy Eager();

    bool ListsForProbes() const noexcept { return probesBeforeListing != kNeverForProbes; }
    // The probes a folder needs before it is listed, its size in bytes known
    // (negative: not asked).
    std::uint32_t ProbesNeeded(std::int64_t folderBytes) const noexcept
    {
        if (folderBytes < 0 || bytesPerProbe == 0)
            return probesBeforeListing;
        return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(folderBytes / bytesPerProbe, probesBeforeListing, UINT32_MAX));
    }
    // List now? After this many probes in a row into a folder that needs that many.
    bool ListNow(std::uint32_t probes, std::uint32_t needed) const noexcept
    {
        return ListsForProbes() && probes >= needed;
    }
    // Whether a listing taken at takenAt, after waitsThen waits for input,
    // may still answer at now, after waitsNow.
    static bool Young(std::int64_t takenAt, std::uint64_t waitsThen, std::int64_t now, std::uint64_t waitsNow) noexcept
    {
        return waitsThen == waitsNow && now - takenAt <= kMaxListingAgeMs;
    }
    // Whether a listing of this many names may be held at all.
    bool Holds(std::size_t names) const noexcept { return names <= maxNamesHeld; }
    bool TooManyNames(std::size_t namesHeld) const noexcept { return namesHeld > maxNamesHeld; }
    bool TooManyFolders(std::size_t tracked) const noexcept
    {
        return tracked > std::max<std::size_t>(1, maxFoldersTracked);
    }
};

} // namespace tessarin
