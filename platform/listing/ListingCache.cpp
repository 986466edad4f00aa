#include "ListingCache.h"

#include "PlatformTuning.h"

#include <algorithm>

namespace tessarin {

ListingCache::ListingCache(Policy policy, FolderReader &reader, ListingClock &clock)
    : m_policy(policy)
    , m_reader(reader)
    , m_clock(clock)
{
}

void ListingCache::BeginRun()
{
    ++m_depth;
    ++m_runs;
    clear();
}

void ListingCache::EndRun()
{
    if (m_depth > 0)
        --m_depth;
    clear();
}

void ListingCache::SetAhead(std::unique_ptr<ListingsAhead> ahead)
{
    m_ahead = std::move(ahead);
}

bool ListingCache::ListAhead(const std::string &folder)
{
    return m_ahead && InRun() && m_ahead->Ask(folder, Now(), InputWaits());
}

void ListingCache::ExpectProbes(const std::string &folder, std::size_t probes)
{
    constexpr std::size_t kMostExpected = PlatformTuning::kMostFoldersExpected;
    const auto counted = static_cast<std::uint32_t>(std::min<std::size_t>(probes, UINT32_MAX));
    if (!InRun() || probes == 0 || !m_policy.ListNow(counted, m_policy.ProbesNeeded(-1))
        || m_expected.size() >= kMostExpected)
        return;
    m_expected.push_back(Expected { m_reader.KeyOf(folder), counted });
    if (m_ahead)
        m_ahead->Ask(folder, Now(), InputWaits());
}

void ListingCache::TakeExpected(const std::string &folder)
{
    const std::string key = m_reader.KeyOf(folder);
    const auto found = std::find_if(
        m_expected.begin(), m_expected.end(), [&key](const Expected &expected) { return expected.key == key; });
    if (found == m_expected.end())
        return;
    const std::uint32_t probes = found->probes;
    m_expected.erase(m_expected.begin(), found + 1);
    FolderRecord *record = make(folder);
    if (record == nullptr || record->state != FolderState::Unlisted)
        return;
    if (std::optional<ListingsAhead::Done> ahead = TakeAhead(folder)) {
        FolderRead &read = ahead->read;
        if (read.error == 0 && !read.tooLarge && read.listing) {
            ++m_counters.listings;
            m_counters.statCalls += ahead->statCalls;
            record->searchable = record->searchable || read.reached;
            hold(*record, std::move(read.listing), ahead->askedAt, ahead->waitsBefore);
            return;
        }
    }
    // Counted now, as if they had been made: the first of them lists the
    // folder when the policy would have listed it after as many.
    record->probes = std::max(record->probes, probes - 1);
}

void ListingCache::clear()
{
    m_index.clear();
    m_held.clear();
    m_records.clear();
    m_last = nullptr;
    m_lastFolder.clear();
    ++m_lastMark;
    m_streak = Streak {};
    m_pending = Pending::None;
    m_reader.LetGo();
    m_heldOwner = nullptr;
    m_heldOpen = false;
    m_counters.namesHeld = 0;
    m_expected.clear();
    if (m_ahead)
        m_ahead->Clear();
}

ListingCache::FolderRecord *ListingCache::find(const std::string &folder)
{
    // Probes come folder by folder: the last one used is the likely one.
    if (m_last == nullptr || m_lastFolder != folder) {
        if (m_index.empty())
            return nullptr;
        const auto found = m_index.find(m_reader.KeyOf(folder));
        if (found == m_index.end())
            return nullptr;
        m_records.splice(m_records.begin(), m_records, found->second);
        m_last = &*found->second;
        if (m_last->listing)
            m_held.splice(m_held.begin(), m_held, m_last->heldAt);
        m_lastFolder = folder;
        ++m_lastMark;
    }
    if (!young(*m_last))
        expire(*m_last);
    return m_last;
}

ListingCache::FolderRecord *ListingCache::findLast()
{
    if (m_last != nullptr && !young(*m_last))
        expire(*m_last);
    return m_last;
}

void ListingCache::stamp(FolderRecord &record) const
{
    record.listedAt = Now();
    record.listedAfterWaits = InputWaits();
}

void ListingCache::expire(FolderRecord &record)
{
    ++m_counters.expired;
    drop(record);
    forget(record);
    // What a lookup once showed of the folder's permissions is as old.
    record.searchable = false;
}

// Back to counting probes, as a folder never listed; it is listed again once
// enough arrive, so an old listing costs no more than the probes it stood for.
void ListingCache::forget(FolderRecord &record) const
{
    record.state = FolderState::Unlisted;
    record.probes = 0;
    // A size already asked stands: the folder is not asked again.
    record.sized = record.bytes >= 0 && m_policy.bytesPerProbe > 0;
    record.probesNeeded = m_policy.ProbesNeeded(record.bytes);
}

ListingCache::FolderRecord *ListingCache::make(const std::string &folder)
{
    if (!InRun())
        return nullptr;
    if (FolderRecord *known = find(folder))
        return known;
    m_records.emplace_front();
    FolderRecord &record = m_records.front();
    record.key = m_reader.KeyOf(folder);
    record.probesNeeded = m_policy.ProbesNeeded(-1);
    m_index.emplace(record.key, m_records.begin());
    m_last = &record;
    m_lastFolder = folder;
    ++m_lastMark;
    trimFolders();
    return m_last;
}

ListingCache::Streak &ListingCache::countStreak(const std::string &folder)
{
    if (m_streak.folder != folder) {
        m_streak.folder = folder;
        m_streak.probes = 0;
        m_streak.searchable = false;
    }
    ++m_streak.probes;
    return m_streak;
}

void ListingCache::trimFolders()
{
    while (m_policy.TooManyFolders(m_records.size())) {
        FolderRecord &oldest = m_records.back();
        drop(oldest);
        release(oldest);
        m_index.erase(oldest.key);
        m_records.pop_back();
    }
}

void ListingCache::drop(FolderRecord &record)
{
    if (record.listing) {
        m_counters.namesHeld -= record.listing->Size();
        record.listing.reset();
        m_held.erase(record.heldAt);
    }
}

void ListingCache::release(const FolderRecord &record) noexcept
{
    if (m_heldOwner == &record) {
        m_reader.LetGo();
        m_heldOwner = nullptr;
        m_heldOpen = false;
    }
}

bool ListingCache::holdOpen(const FolderRecord &record, const std::string &folder)
{
    // Held as long as a listing may answer, for the same reason: the path may
    // name another folder by then.
    if (m_heldOwner == &record && Young(m_heldAt, m_heldAfterWaits))
        return m_heldOpen;
    m_heldOwner = &record;
    m_heldAt = Now();
    m_heldAfterWaits = InputWaits();
    m_heldOpen = m_reader.HoldOpen(folder, m_counters.statCalls);
    return m_heldOpen;
}

void ListingCache::trimNames(const FolderRecord &keep)
{
    // Oldest first; a dropped listing leaves its folder to be counted again.
    while (m_policy.TooManyNames(m_counters.namesHeld) && !m_held.empty() && m_held.back() != &keep) {
        FolderRecord &oldest = *m_held.back();
        drop(oldest);
        forget(oldest);
    }
}

void ListingCache::hold(
    FolderRecord &record, std::unique_ptr<FolderListing> listing, std::int64_t takenAt, std::uint64_t waitsBefore)
{
    drop(record);
    m_counters.namesHeld += listing->Size();
    record.listing = std::move(listing);
    m_held.push_front(&record);
    record.heldAt = m_held.begin();
    record.state = FolderState::Listed;
    stamp(record);
    if (takenAt >= 0) {
        record.listedAt = takenAt;
        record.listedAfterWaits = waitsBefore;
    }
    trimNames(record);
    m_counters.peakNamesHeld = std::max(m_counters.peakNamesHeld, m_counters.namesHeld);
}

void ListingCache::listForProbes(FolderRecord &record, const std::string &folder)
{
    ++m_counters.listings;
    FolderRead read = m_reader.ReadForProbes(folder, m_policy.maxNamesHeld, m_counters.statCalls);
    if (read.absent) {
        drop(record);
        record.state = FolderState::Absent;
        stamp(record);
    } else if (read.error != 0 || read.tooLarge || !read.listing) {
        drop(record);
        record.state = FolderState::Live;
    } else {
        record.searchable = record.searchable || read.reached;
        hold(record, std::move(read.listing), -1, 0);
    }
}

bool ListingCache::namesAreExact(FolderRecord &record, const std::string &folder)
{
    if (record.exactNames < 0)
        record.exactNames = m_reader.NamesAreExact(folder) ? 1 : 0;
    return record.exactNames > 0;
}

bool ListingCache::countProbe(FolderRecord &record, const std::string &folder)
{
    ++record.probes;
    if (!m_policy.ListNow(record.probes, record.probesNeeded))
        return false;
    if (!record.sized && m_policy.bytesPerProbe > 0) {
        record.sized = true;
        // Anything but a folder is listed at once, for the answer the listing
        // gives it. A folder small enough is listed now too: one call, not a
        // folder held open as well.
        const std::int64_t bytes = m_reader.FolderBytes(folder, m_counters.statCalls);
        if (bytes >= 0) {
            record.bytes = bytes;
            record.probesNeeded = m_policy.ProbesNeeded(bytes);
            if (!m_policy.ListNow(record.probes, record.probesNeeded))
                return false;
        }
    }
    listForProbes(record, folder);
    return record.state != FolderState::Unlisted;
}

ListingCache::Answer ListingCache::askLive(FolderRecord *record, const std::string &folder)
{
    m_pending = Pending::Record;
    m_pendingRecord = record;
    m_pendingEntry = FolderListing::npos;
    // A folder with a record that its listing does not answer for is probed
    // often enough to be held open.
    if (record->state != FolderState::Listed && holdOpen(*record, folder))
        return Answer::AskLiveInHeld;
    return Answer::AskLive;
}

ListingCache::Answer ListingCache::Probe(
    const std::string &folder, std::string_view name, bool sameFolder, std::uint64_t &foundMark)
{
    m_pending = Pending::None;
    if (!InRun())
        return Answer::AskLive;
    if (!sameFolder && ExpectsProbes()) [[unlikely]]
        TakeExpected(folder);
    // The folder of the last probe, found then and not changed since: no
    // need to look it up by its text.
    const bool again = sameFolder && foundMark == m_lastMark;
    FolderRecord *record = again ? findLast() : find(folder);
    foundMark = record != nullptr ? m_lastMark : kNoMark;
    if (record == nullptr) {
        Streak &streak = countStreak(folder);
        if (!m_policy.ListNow(streak.probes, m_policy.ProbesNeeded(-1))) {
            m_pending = Pending::Streak;
            return Answer::AskLive;
        }
        record = make(folder);
        foundMark = m_lastMark;
        record->probes = streak.probes - 1;
        record->searchable = streak.searchable;
    }
    if (record->state == FolderState::Unlisted && !countProbe(*record, folder))
        return askLive(record, folder);
    switch (record->state) {
    case FolderState::Absent:
        ++m_counters.fromListing;
        return Answer::NoFile;
    case FolderState::Live:
    case FolderState::Unlisted:
        return askLive(record, folder);
    case FolderState::Listed:
        break;
    }
    // Until a lookup is seen to pass, a folder that can be read may still not
    // be searchable, and then its names cannot be reached.
    if (!record->searchable)
        return askLive(record, folder);
    const FolderListing &listing = *record->listing;
    const std::size_t i = listing.Find(name);
    if (i == FolderListing::npos) {
        if (!namesAreExact(*record, folder))
            return askLive(record, folder);
        ++m_counters.fromListing;
        return Answer::NoFile;
    }
    switch (listing.Type(i)) {
    case ListedType::RegularFile:
        ++m_counters.fromListing;
        return Answer::File;
    case ListedType::Folder:
    case ListedType::Other:
        ++m_counters.fromListing;
        return Answer::NoFile;
    case ListedType::Unresolved:
        break;
    }
    const Answer answer = askLive(record, folder);
    // The live answer settles the entry for later probes of the same name.
    m_pendingEntry = i;
    return answer;
}

void ListingCache::Learn(const LiveAnswer &answer)
{
    switch (m_pending) {
    case Pending::None:
        return;
    case Pending::Streak:
        m_streak.searchable = m_streak.searchable || answer.lookedUp;
        break;
    case Pending::Record: {
        FolderRecord &record = *m_pendingRecord;
        // A lookup in a folder known to exist got past the folder's
        // permissions; a success proves it anywhere.
        if (answer.lookedUp || (answer.noSuchName && record.state == FolderState::Listed))
            record.searchable = true;
        if (m_pendingEntry != FolderListing::npos && answer.lookedUp && record.listing)
            record.listing->SetType(m_pendingEntry, answer.found ? ListedType::RegularFile : ListedType::Other);
        break;
    }
    }
    m_pending = Pending::None;
}

ListingCache::Listed ListingCache::ListingOf(const std::string &folder)
{
    FolderRecord *record = make(folder);
    if (record == nullptr)
        return {};
    if (record->state == FolderState::Unlisted)
        listForProbes(*record, folder);
    switch (record->state) {
    case FolderState::Absent:
        return { nullptr, true, record->searchable };
    case FolderState::Listed:
        return { record->listing.get(), false, record->searchable };
    case FolderState::Live:
    case FolderState::Unlisted:
        break;
    }
    return {};
}

void ListingCache::NoteReached() noexcept
{
    if (m_last != nullptr)
        m_last->searchable = true;
}

const FolderListing *ListingCache::Held(const std::string &folder)
{
    FolderRecord *record = find(folder);
    return record != nullptr && record->state == FolderState::Listed ? record->listing.get() : nullptr;
}

void ListingCache::KeepCounted(
    const std::string &folder, FolderRead read, std::int64_t takenAt, std::uint64_t waitsBefore)
{
    FolderRecord *record = make(folder);
    if (record == nullptr)
        return;
    record->searchable = record->searchable || read.reached;
    if (read.tooLarge || !read.listing) {
        drop(*record);
        record->state = FolderState::Live;
    } else {
        hold(*record, std::move(read.listing), takenAt, waitsBefore);
    }
}

std::optional<ListingsAhead::Done> ListingCache::TakeAhead(const std::string &folder)
{
    if (!m_ahead || !InRun())
        return std::nullopt;
    std::optional<ListingsAhead::Done> done = m_ahead->Take(folder);
    // Older than a listing may be, or from before a wait for input: as if it
    // had never been made. One that could not open the folder is left to the
    // caller, which asks why now.
    if (!done || done->read.openFailed || !Young(done->askedAt, done->waitsBefore))
        return std::nullopt;
    return done;
}

} // namespace tessarin
