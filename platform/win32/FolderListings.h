#pragma once

#include "ListingClock.h"
#include "ListingPolicy.h"
#include "RunMemory.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessarin::win32 {

// One folder as one FindFirstFileExW listing read it: each entry's name and
// attributes, "." and ".." left out.
struct ListedEntry {
    std::wstring name;
    std::uint32_t attributes;
};

struct FolderListing {
    std::vector<ListedEntry> entries; // in listing order
    std::unordered_map<std::wstring, std::uint32_t> index; // entry position by exact name, once kept

    // Reads the folder (a wide path, no trailing separator needed). Returns 0,
    // or the system error of the listing, which leaves the listing empty.
    std::uint32_t Read(const std::wstring &folder);
    // Makes the index FindExact looks names up in.
    void Index();
    const ListedEntry *FindExact(const std::wstring &name) const;
    std::int64_t files = 0; // entries that are not folders
    std::int64_t folders = 0; // entries that are folders
};

// The listings of the folders a run has read, kept for the length of that run
// only, so that file probes in a folder already listed need no search each.
// Outside a run it holds nothing and answers nothing. It keeps the folders
// used last, within a bound on the names held, and a listing answers only
// while its policy finds it young, so a file removed during a run is seen
// missing at the latest a second later.
class FolderListings final : public RunMemory {
public:
    using Policy = ListingPolicy;

    // The searches made and saved, for the tests and the benchmark.
    struct Counters {
        std::uint64_t listings = 0;
        std::uint64_t liveProbes = 0;
        std::uint64_t fromListing = 0;
        std::uint64_t expired = 0; // listings dropped for their age
    };

    // clock, when given, stands in for the system's tick count.
    explicit FolderListings(Policy policy = Policy::Measured(), ListingClock *clock = nullptr);

    void BeginRun() override;
    void EndRun() override;
    bool InRun() const noexcept { return m_depth > 0; }

    // The key of a folder: "/" made "\", repeated separators made one (past a
    // leading "\\"), a trailing one dropped unless it follows a drive or is
    // the whole path. The system resolves every such spelling alike.
    static std::wstring KeyOf(std::wstring_view folder);

    // Counts a probe into the folder and returns its listing when the folder
    // is listed (now, or by an earlier count or probe); nullptr when the probe
    // is to be asked live.
    const FolderListing *ForProbe(const std::wstring &folder);
    // Keeps a listing a count has read, for the probes that follow in the run.
    void Keep(const std::wstring &folder, FolderListing listing);
    // The listing held for the folder, or nullptr; counts no probe and lists nothing.
    const FolderListing *Held(const std::wstring &folder) const;

    Counters &counters() noexcept { return m_counters; }

private:
    struct Record {
        std::wstring key;
        std::uint32_t probes = 0;
        bool listed = false;
        bool live = false; // cannot be listed or is too big to hold: every probe asked live
        std::int64_t listedAt = 0; // when the listing was taken
        FolderListing listing;
    };
    using RecordList = std::list<Record>;

    Record &touch(const std::wstring &key);
    std::int64_t now() const;
    bool young(const Record &record) const;
    // Drops a listing grown too old, leaving the folder to be counted again.
    void expire(Record &record);
    void hold(Record &record, FolderListing listing);
    void trim(const Record &keep);
    void clear();

    Policy m_policy;
    ListingClock *m_clock; // nullptr: the system's tick count
    int m_depth = 0;
    RecordList m_records; // most recently used first
    std::unordered_map<std::wstring, RecordList::iterator> m_index;
    std::size_t m_namesHeld = 0;
    Counters m_counters;
};

} // namespace tessarin::win32
