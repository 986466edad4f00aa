#pragma once

#include "RunMemory.h"
#include "posix/DirectoryListing.h"
#include "posix/FolderListing.h"
#include "posix/ListingAhead.h"
#include "posix/ListingClock.h"
#include "posix/ListingSource.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarin {

// Folder listings kept for the length of one run, so that file probes in a
// folder already listed need no stat call each. Outside a run it holds nothing
// and answers nothing. It holds the folders used last, within a bound on the
// names held, so its memory follows the folders still being probed, not the tree.
// A listing answers only while it is young: taken less than kMaxListingAgeMs
// ago and since the last wait for manifest input, so a file removed during a
// run is seen missing at the latest a second later, however slowly the
// manifest arrives.
class ListingCache final : public RunMemory {
public:
    static constexpr std::int64_t kMaxListingAgeMs = 1000;

    struct Policy {
        // Plain probes into a folder that no count listed before listing it is
        // considered; 0 lists at the first probe.
        std::uint32_t probesBeforeListing;
        // Then the folder is listed once its probes reach one for this many
        // entries it holds: a listing costs about a fifth of a stat call an
        // entry, so at 5 the listing costs no more than the probes so far,
        // which stand for the stats still to come. The entries are guessed
        // from the folder's size in bytes (never low) until a listing has
        // counted them. 0 skips the estimate.
        std::uint32_t entriesPerProbe;
        // The most names held at once over all listings; a folder with more is never kept.
        std::size_t maxNamesHeld;
        // The most folders known at once (listed or only counted probes).
        std::size_t maxFoldersTracked;

        // The figures chosen from the benchmark.
        static Policy Measured();
        // Every probe answered from a listing: for the comparison with the one-probe path.
        static Policy Eager();
    };

    enum class FolderState : std::uint8_t {
        Unlisted, // probes are counted and asked live
        Listed, // probes are answered from the listing
        Absent, // no folder there: every name is missing
        Live, // cannot be listed or held: every probe asked live
    };

    struct FolderRecord {
        std::string key;
        FolderState state = FolderState::Unlisted;
        std::uint32_t probes = 0;
        std::uint32_t probesNeeded = 0;
        bool sized = false;
        std::uint32_t listedEntries = 0; // names its last listing held, once it had one
        bool searchable = false; // a lookup in the folder was seen to get past its permissions
        std::int8_t exactNames = -1; // -1 not asked yet
        std::int64_t listedAt = 0; // when the answer of Listed or Absent was taken
        std::uint64_t listedAfterWaits = 0; // the input waits there had been by then
        std::unique_ptr<FolderListing> listing;
        std::list<FolderRecord *>::iterator heldAt; // its place among the held listings, while it has one
    };

    // The calls made and saved, for the tests and the benchmark.
    struct Counters {
        std::uint64_t listings = 0; // folders read
        std::uint64_t statCalls = 0; // stat-like calls made for probes
        std::uint64_t fromListing = 0; // probes answered with no call
        std::uint64_t expired = 0; // listings dropped for their age
        std::size_t namesHeld = 0;
        std::size_t peakNamesHeld = 0;
    };

    // clock, when given, stands in for the system's monotonic clock.
    explicit ListingCache(Policy policy, ListingSource *source = nullptr, ListingClock *clock = nullptr);
    ListingCache(const ListingCache &) = delete;
    ListingCache &operator=(const ListingCache &) = delete;

    void BeginRun() override;
    void EndRun() override;
    bool InRun() const noexcept { return m_depth > 0; }

    // Told when the manifest's reader is about to wait for input that has not
    // arrived: the tree may change meanwhile, so no listing taken before
    // answers after it. Any thread may watch InputWaits().
    void NoteInputWait() noexcept { m_inputWaits.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t InputWaits() const noexcept { return m_inputWaits.load(std::memory_order_relaxed); }

    // The folder key: the native folder text with repeated separators made one
    // and a trailing one dropped, which changes nothing in how the kernel
    // resolves it. ".", ".." and links are left for the kernel.
    static std::string KeyOf(std::string_view nativeFolder);

    // The record of a folder, marked as used last, or nullptr when it has none
    // or outside a run; a listing grown too old is dropped first, leaving the
    // folder Unlisted. Valid until the next call that makes or lists a record.
    FolderRecord *Find(const std::string &nativeFolder);
    // The same, made when new; nullptr only outside a run.
    FolderRecord *Make(const std::string &nativeFolder);

    // Plain probes in a row into one folder that has no record yet: counted
    // here, so that a folder probed once costs no record at all.
    struct Streak {
        std::string folder;
        std::uint32_t probes = 0;
        bool searchable = false;
    };
    // Counts one more probe into the folder and returns its streak.
    Streak &CountStreak(const std::string &nativeFolder);

    // Reads the record's folder for the probes to come: Listed, Absent, or Live
    // when it cannot be read or is too big to hold.
    void ListForProbes(FolderRecord &record, const std::string &nativeFolder);

    // Whether a name missing from the record's listing is missing from the folder.
    bool NamesAreExact(FolderRecord &record, const std::string &nativeFolder);

    // Counts a folder with one listing, as ListDirectory does, and within a run
    // keeps the listing for the probes that follow. A listing made ahead is
    // taken when it is young enough to answer, as any listing must be.
    EntryCounts CountFolder(const std::string &nativePath);

    // Lists folders ahead on this many worker threads (0, the default: none).
    void SetListAhead(unsigned threads);
    bool ListsAhead() const noexcept { return m_ahead != nullptr; }
    // Within a run, has the folder listed ahead for a count to come; from any
    // thread while the run goes on.
    void ListAhead(const std::string &nativePath);

    const Policy &policy() const noexcept { return m_policy; }
    Counters &counters() noexcept { return m_counters; }
    const Counters &counters() const noexcept { return m_counters; }

private:
    using RecordList = std::list<FolderRecord>;

    void clear();
    void stamp(FolderRecord &record);
    // A listing answers while it is younger than the bound and no wait for
    // input came after it. Inline: every probe answered from a listing asks.
    bool young(const FolderRecord &record) const
    {
        return (record.state != FolderState::Listed && record.state != FolderState::Absent)
            || (record.listedAfterWaits == InputWaits() && now() - record.listedAt <= kMaxListingAgeMs);
    }
    void expire(FolderRecord &record);
    void forget(FolderRecord &record) const;
    // takenAt and waitsBefore, when takenAt is not negative, date a listing made earlier.
    void hold(FolderRecord &record, std::unique_ptr<FolderListing> listing, std::int64_t takenAt, std::uint64_t waitsBefore);
    // The folder read for a count: made ahead if it was and is young, else now.
    FolderRead readForCount(const std::string &nativePath, std::int64_t &takenAt, std::uint64_t &waitsBefore);
    void drop(FolderRecord &record);
    void trimFolders();
    void trimNames(const FolderRecord &keep);

    Policy m_policy;
    ListingSource m_defaultSource;
    ListingSource *m_source;
    std::int64_t now() const { return m_clock != nullptr ? m_clock->NowMilliseconds() : MonotonicMilliseconds(); }

    ListingClock *m_clock; // nullptr: the system's monotonic clock
    std::atomic<std::uint64_t> m_inputWaits { 0 };
    int m_depth = 0;
    RecordList m_records; // most recently used first
    // The records holding a listing, most recently used first: trimming the
    // names held walks only these, however many folders are tracked.
    std::list<FolderRecord *> m_held;
    std::unordered_map<std::string, RecordList::iterator> m_index;
    FolderRecord *m_last = nullptr;
    std::string m_lastFolder; // the native text m_last was found by
    Streak m_streak;
    Counters m_counters;
    std::unique_ptr<ListingAhead> m_ahead;
};

} // namespace tessarin
