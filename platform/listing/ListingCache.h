#pragma once

#include "FolderReader.h"
#include "ListingClock.h"
#include "ListingPolicy.h"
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

namespace tessarin {

// Folder listings kept for the length of one run, on every system, so that
// file probes in a folder already listed need no system call each. Outside a
// run it holds nothing and answers nothing. It holds the folders used last,
// within a bound on the names held, so its memory follows the folders still
// being probed, not the tree. A listing answers only while its policy finds
// it young: within the age bound and since the last wait for manifest input,
// so a file removed during a run is seen missing at the latest a second
// later, however slowly the manifest arrives. What the system does (reading
// a folder, holding one open, listing ahead) its reader does; the policy
// alone decides when to list, for how long and how much is held.
class ListingCache final : public RunMemory {
public:
    static constexpr std::int64_t kMaxListingAgeMs = ListingPolicy::kMaxListingAgeMs;
    using Policy = ListingPolicy;

    // The calls made and saved, for the tests and the benchmark.
    struct Counters {
        std::uint64_t listings = 0; // folders read
        std::uint64_t statCalls = 0; // stat-like calls (on Windows searches) made for probes
        std::uint64_t fromListing = 0; // probes answered with no call
        std::uint64_t expired = 0; // listings dropped for their age
        std::size_t namesHeld = 0;
        std::size_t peakNamesHeld = 0;
    };

    // What a folder's listing says of a name probed in it.
    enum class Answer : std::uint8_t {
        File, // a regular file
        NoFile, // missing, or no regular file
        AskLive, // the listing cannot say: ask the system
        AskLiveInHeld, // the same, through the folder the reader holds open
    };
    // What a probe asked live after Probe learnt, told back with Learn.
    struct LiveAnswer {
        bool lookedUp = false; // the lookup succeeded; found tells its answer
        bool found = false; // a regular file
        bool noSuchName = false; // the lookup found no such name
    };
    // A folder's listing as a pattern or a miss reads it.
    struct Listed {
        // Valid until the next call that lists a folder or makes a record;
        // nullptr when the folder is asked live.
        FolderListing *listing = nullptr;
        bool absent = false; // no folder there: nothing matches
        bool reached = false; // a lookup in the folder got past its permissions
    };

    ListingCache(Policy policy, FolderReader &reader, ListingClock &clock);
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

    static constexpr std::uint64_t kNoMark = ~std::uint64_t { 0 };
    // A probe of a plain name in the folder (the reader's spelling),
    // counted towards listing the folder and answered from its listing where
    // it can be. sameFolder: the caller's probe before named this very
    // folder text. foundMark is the caller's: kNoMark whenever its folder
    // may be another; while the cache's record of the folder is the one
    // found last, a probe of the same folder finds it with no text compared.
    Answer Probe(const std::string &folder, std::string_view name, bool sameFolder, std::uint64_t &foundMark);
    // What the live probe the last Probe asked for learnt.
    void Learn(const LiveAnswer &answer);

    // The folder's listing for a pattern or a miss, listing it now if it is
    // not yet: either costs a listing.
    Listed ListingOf(const std::string &folder);
    // A lookup in the folder of the last ListingOf got past its permissions.
    void NoteReached() noexcept;
    // The listing held for the folder while it may answer; lists nothing.
    const FolderListing *Held(const std::string &folder);

    // Keeps the listing a count read to its end, for the probes that follow
    // in the run (none held when it was too large). takenAt and waitsBefore,
    // when takenAt is not negative, date a listing made earlier.
    void KeepCounted(
        const std::string &folder, FolderRead read, std::int64_t takenAt = -1, std::uint64_t waitsBefore = 0);

    // Lists folders ahead through this (nullptr: none).
    void SetAhead(std::unique_ptr<ListingsAhead> ahead);
    bool ListsAhead() const noexcept { return m_ahead != nullptr; }
    // Within a run, has the folder listed ahead for a count to come; from any
    // thread while the run goes on. True once listings made ahead fall behind.
    bool ListAhead(const std::string &folder);
    // The folder's listing made ahead, when there is one whose open succeeded
    // and that is young enough to answer; its open then stands for the
    // folder being there. Taken: the count that follows is given it.
    std::optional<ListingsAhead::Done> TakeAhead(const std::string &folder);

    // Told by a reader that knows its next lines: that many probes in a row
    // are coming into the folder, after those told before. A folder that
    // many probes would list anyway is listed ahead where listings are, and
    // else counts them at its first probe, so it is listed then.
    void ExpectProbes(const std::string &folder, std::size_t probes);
    bool ExpectsProbes() const noexcept { return !m_expected.empty(); }
    // At a probe into another folder than the last: when probes into this
    // one were expected, its record counted or listed for them (and the
    // expectations before it dropped: their folders are passed).
    void TakeExpected(const std::string &folder);

    std::int64_t Now() const { return m_clock.NowMilliseconds(); }
    // Whether something taken at takenAt, after waitsBefore input waits, may answer now.
    bool Young(std::int64_t takenAt, std::uint64_t waitsBefore) const
    {
        return ListingPolicy::Young(takenAt, waitsBefore, Now(), InputWaits());
    }

    const Policy &policy() const noexcept { return m_policy; }
    Counters &counters() noexcept { return m_counters; }
    const Counters &counters() const noexcept { return m_counters; }

private:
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
    using RecordList = std::list<FolderRecord>;
    // Plain probes in a row into one folder that has no record yet: counted
    // here, so that a folder probed once costs no record at all.
    struct Streak {
        std::string folder;
        std::uint32_t probes = 0;
        bool searchable = false;
    };
    struct Expected {
        std::string key;
        std::uint32_t probes = 0;
    };

    // The record of a folder, marked as used last, or nullptr when it has none
    // or outside a run; a listing grown too old is dropped first, leaving the
    // folder Unlisted. Valid until the next call that makes or lists a record.
    FolderRecord *find(const std::string &folder);
    // The same, made when new; nullptr only outside a run.
    FolderRecord *make(const std::string &folder);
    FolderRecord *findLast();
    Streak &countStreak(const std::string &folder);
    // The probe counts towards listing the folder; true when it is listed now.
    bool countProbe(FolderRecord &record, const std::string &folder);
    // Reads the record's folder for the probes to come: Listed, Absent, or Live
    // when it cannot be read or is too big to hold.
    void listForProbes(FolderRecord &record, const std::string &folder);
    bool namesAreExact(FolderRecord &record, const std::string &folder);
    // The folder held open for the record's live probes, opened on the first
    // ask and again once older than a listing may answer; false when it
    // cannot be opened (asked again as late). One folder is held at a time.
    bool holdOpen(const FolderRecord &record, const std::string &folder);
    // The answer for a probe asked live for the record, held open when it is not Listed.
    Answer askLive(FolderRecord *record, const std::string &folder);

    void clear();
    void stamp(FolderRecord &record) const;
    // A listing answers while it is younger than the bound and no wait for
    // input came after it. Inline: every probe answered from a listing asks.
    bool young(const FolderRecord &record) const
    {
        return (record.state != FolderState::Listed && record.state != FolderState::Absent)
            || ListingPolicy::Young(record.listedAt, record.listedAfterWaits, Now(), InputWaits());
    }
    void expire(FolderRecord &record);
    void forget(FolderRecord &record) const;
    // takenAt and waitsBefore, when takenAt is not negative, date a listing made earlier.
    void hold(
        FolderRecord &record, std::unique_ptr<FolderListing> listing, std::int64_t takenAt, std::uint64_t waitsBefore);
    void drop(FolderRecord &record);
    void release(const FolderRecord &record) noexcept;
    void trimFolders();
    void trimNames(const FolderRecord &keep);

    Policy m_policy;
    FolderReader &m_reader;
    ListingClock &m_clock;
    std::atomic<std::uint64_t> m_inputWaits { 0 };
    int m_depth = 0;
    std::uint64_t m_runs = 0;
    RecordList m_records; // most recently used first
    // The records holding a listing, most recently used first: trimming the
    // names held walks only these, however many folders are tracked.
    std::list<FolderRecord *> m_held;
    std::unordered_map<std::string, RecordList::iterator> m_index;
    FolderRecord *m_last = nullptr;
    std::string m_lastFolder; // the folder text m_last was found by
    // Changes whenever the record the last find or make answered with may be another.
    std::uint64_t m_lastMark = 0;
    Streak m_streak;
    // What the last Probe asked live, for Learn: its record (none: its streak)
    // and the listed entry whose type it settles.
    enum class Pending : std::uint8_t { None, Streak, Record };
    Pending m_pending = Pending::None;
    FolderRecord *m_pendingRecord = nullptr;
    std::size_t m_pendingEntry = FolderListing::npos;
    // The folder held open for probes: whose record, and when it was opened.
    const FolderRecord *m_heldOwner = nullptr;
    bool m_heldOpen = false;
    std::int64_t m_heldAt = 0;
    std::uint64_t m_heldAfterWaits = 0;
    Counters m_counters;
    std::unique_ptr<ListingsAhead> m_ahead;
    std::deque<Expected> m_expected; // in the order told
};

} // namespace tessarin
