#pragma once

#include "DirectoryListing.h"
#include "DirectoryStream.h"
#include "FolderHandle.h"
#include "FolderListing.h"
#include "ListingAhead.h"
#include "ListingClock.h"
#include "ListingPolicy.h"
#include "ListingSource.h"
#include "MonotonicClock.h"
#include "RunMemory.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarin::posix {

// Folder listings kept for the length of one run, so that file probes in a
// folder already listed need no stat call each. Outside a run it holds nothing
// and answers nothing. It holds the folders used last, within a bound on the
// names held, so its memory follows the folders still being probed, not the tree.
// A listing answers only while its policy finds it young: within the age
// bound and since the last wait for manifest input, so a file removed during
// a run is seen missing at the latest a second later, however slowly the
// manifest arrives.
class ListingCache final : public RunMemory {
public:
    static constexpr std::int64_t kMaxListingAgeMs = ListingPolicy::kMaxListingAgeMs;

    // Listing a folder of one block costs about five stat calls and one more
    // for every seven names, so a folder probed fewer than probesBeforeListing
    // times is left to its probes, and one probed exactly this often pays a
    // third more with 108 names (at most 1.9x with the 340 names a block can
    // hold). A listing costs about the same per byte of a folder on ext4 and
    // tmpfs alike (12 to 17 ns here, building it included) and a probe about
    // 2 us, so at 100 bytes per probe the probes so far would have paid for
    // the listing. Listing at a twentieth of that (bytesPerProbe) keeps what a
    // folder probed name by name costs close to its listing alone, while a big
    // folder probed a few times (a folder of 100,000 names fewer than about
    // 1,400) is never listed.
    using Policy = ListingPolicy;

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
        std::int64_t bytes = -1; // the folder's size, once asked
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
    // Runs begun so far: what was worked out in one run is known to hold in it.
    std::uint64_t Runs() const noexcept { return m_runs; }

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
    // Changes whenever the record the last Find or Make answered with may be
    // another. A caller that got a record and names the very same folder text
    // again, the mark unchanged, takes FindLast and no text is compared.
    std::uint64_t LastFoundMark() const noexcept { return m_lastMark; }
    FolderRecord *FindLast();

    // Plain probes in a row into one folder that has no record yet: counted
    // here, so that a folder probed once costs no record at all.
    struct Streak {
        std::string folder;
        std::uint32_t probes = 0;
        bool searchable = false;
    };
    // Counts one more probe into the folder and returns its streak.
    Streak &CountStreak(const std::string &nativeFolder);

    // The record's folder held open for its probes, opened on the first ask
    // and again once older than a listing may answer; nullptr when it cannot
    // be opened (asked again as late). One folder is held at a time.
    const FolderHandle *HandleFor(const FolderRecord &record, const std::string &nativeFolder);

    // Reads the record's folder for the probes to come: Listed, Absent, or Live
    // when it cannot be read or is too big to hold.
    void ListForProbes(FolderRecord &record, const std::string &nativeFolder);

    // Whether a name missing from the record's listing is missing from the folder.
    bool NamesAreExact(FolderRecord &record, const std::string &nativeFolder);

    // Counts a folder with one listing, as ListDirectory does, and within a run
    // keeps the listing for the probes that follow. A listing made ahead is
    // taken when it is young enough to answer, as any listing must be.
    // opened, when given, is the folder opened already for this count; ahead,
    // a listing made ahead that TakeAhead answered with.
    EntryCounts CountFolder(const std::string &nativePath, std::unique_ptr<DirectoryStream> opened = nullptr,
        std::optional<ListingAhead::Done> ahead = std::nullopt);
    // True within a run: a count lists the folder on the calling thread
    // unless a listing made ahead is taken, so opening it (or that listing's
    // opening) answers whether a folder is there, with no stat call before.
    bool CountsOpenFirst() const noexcept { return InRun(); }
    // The folder's listing made ahead, when there is one whose open succeeded
    // and that is young enough to answer; its open then stands for the
    // folder being there. Taken: the count that follows is given it.
    std::optional<ListingAhead::Done> TakeAhead(const std::string &nativePath);

    // Lists folders ahead on this many worker threads (0, the default: none),
    // and up to diskThreads once the listings wait for the disk.
    void SetListAhead(unsigned threads, unsigned diskThreads = 0);
    bool ListsAhead() const noexcept { return m_ahead != nullptr; }
    // Within a run, has the folder listed ahead for a count to come; from any
    // thread while the run goes on. True once listings made ahead fall behind.
    bool ListAhead(const std::string &nativePath);

    // Told by a reader that knows its next lines: that many probes in a row
    // are coming into the folder, after those told before. A folder that
    // many probes would list anyway is listed ahead where listings are, and
    // else counts them at its first probe, so it is listed then.
    void ExpectProbes(const std::string &nativeFolder, std::size_t probes);
    bool ExpectsProbes() const noexcept { return !m_expected.empty(); }
    // At a probe into another folder than the last: when probes into this
    // one were expected, its record counted or listed for them (and the
    // expectations before it dropped: their folders are passed).
    void TakeExpected(const std::string &nativeFolder);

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
            || ListingPolicy::Young(record.listedAt, record.listedAfterWaits, now(), InputWaits());
    }
    void expire(FolderRecord &record);
    void forget(FolderRecord &record) const;
    // takenAt and waitsBefore, when takenAt is not negative, date a listing made earlier.
    void hold(
        FolderRecord &record, std::unique_ptr<FolderListing> listing, std::int64_t takenAt, std::uint64_t waitsBefore);
    // The folder read for a count: made ahead if it was and is young, else now.
    FolderRead readForCount(const std::string &nativePath, std::unique_ptr<DirectoryStream> opened,
        std::optional<ListingAhead::Done> ahead, std::int64_t &takenAt, std::uint64_t &waitsBefore);
    void drop(FolderRecord &record);
    void release(const FolderRecord &record) noexcept;
    void trimFolders();
    void trimNames(const FolderRecord &keep);

    Policy m_policy;
    ListingSource m_defaultSource;
    ListingSource *m_source;
    std::int64_t now() const { return m_clock != nullptr ? m_clock->NowMilliseconds() : MonotonicMilliseconds(); }

    ListingClock *m_clock; // nullptr: the system's monotonic clock
    std::atomic<std::uint64_t> m_inputWaits { 0 };
    int m_depth = 0;
    std::uint64_t m_runs = 0;
    RecordList m_records; // most recently used first
    // The records holding a listing, most recently used first: trimming the
    // names held walks only these, however many folders are tracked.
    std::list<FolderRecord *> m_held;
    std::unordered_map<std::string, RecordList::iterator> m_index;
    FolderRecord *m_last = nullptr;
    std::string m_lastFolder; // the native text m_last was found by
    std::uint64_t m_lastMark = 0;
    Streak m_streak;
    // The folder held open for probes, whose record, and when it was opened.
    FolderHandle m_handle;
    const FolderRecord *m_handleOwner = nullptr;
    std::int64_t m_handleAt = 0;
    std::uint64_t m_handleAfterWaits = 0;
    Counters m_counters;
    std::unique_ptr<ListingAhead> m_ahead;
    struct Expected {
        std::string key;
        std::uint32_t probes = 0;
    };
    std::deque<Expected> m_expected; // in the order told
};

} // namespace tessarin::posix
