/*
 * Answers file probes and folder counts from listings held in memory during a run. Records sit in
 * one list ordered by last use; an index by folder key, the list of held listings and the
 * last-used pointer all refer into it, so they must change together. A folder starts by having its
 * probes counted, then becomes listed, absent or live; an answer too old puts it back to counting.
 * Listings come from a read on the calling thread or from the workers that list ahead, and both
 * are stored through hold, which dates them and trims the names held.
 */
#include "ListingCache.h"

#include "LiveProbe.h"
#include "PlatformError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

ListingPolicy ListingPolicy::Measured()
{
    return ListingPolicy { 64, 2048, 1u << 17, 4096 };
}

ListingPolicy ListingPolicy::Eager()
{
    return ListingPolicy { 0, 0, 1u << 17, 4096 };
}

} // namespace tessarin

namespace tessarin::posix {

ListingCache::ListingCache(Policy policy, ListingSource *source, ListingClock *clock)
    : m_policy(policy)
    , m_source(source != nullptr ? source : &m_defaultSource)
    , m_clock(clock)
{
}

// Clears even when a run is already open, so a nested run starts empty and its end empties the
// outer one too.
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

void ListingCache::SetListAhead(unsigned threads, unsigned diskThreads)
{
    // The old workers are joined here, before new ones can exist; this blocks until a listing in
    // progress is done.
    m_ahead.reset();
    if (threads > 0)
        m_ahead = std::make_unique<ListingAhead>(threads, diskThreads, *m_source, m_policy.maxNamesHeld);
}

bool ListingCache::ListAhead(const std::string &nativePath)
{
    return m_ahead && InRun() && m_ahead->Ask(nativePath, now(), InputWaits());
}

void ListingCache::ExpectProbes(const std::string &nativeFolder, std::size_t probes)
{
    // As many as listings made ahead may wait to be taken: the reader tells
    // of folders no further ahead than it reads.
    constexpr std::size_t kMostExpected = 256;
    // A size of -1 means the folder's size is not known. Past the cap the hint is simply dropped,
    // and the probes are then counted as they come.
    if (!InRun() || probes == 0
        || !m_policy.ListNow(
            static_cast<std::uint32_t>(std::min<std::size_t>(probes, UINT32_MAX)), m_policy.ProbesNeeded(-1))
        || m_expected.size() >= kMostExpected)
        return;
    m_expected.push_back(
        Expected { KeyOf(nativeFolder), static_cast<std::uint32_t>(std::min<std::size_t>(probes, UINT32_MAX)) });
    if (m_ahead)
        m_ahead->Ask(nativeFolder, now(), InputWaits());
}

void ListingCache::TakeExpected(const std::string &nativeFolder)
{
    const std::string key = KeyOf(nativeFolder);
    const auto found = std::find_if(
        m_expected.begin(), m_expected.end(), [&key](const Expected &expected) { return expected.key == key; });
    if (found == m_expected.end())
        return;
    // Copied first, because the erase below invalidates found. With A, B and C expected, a probe
    // into B removes A and B and leaves C.
    const std::uint32_t probes = found->probes;
    m_expected.erase(m_expected.begin(), found + 1);
    FolderRecord *record = Make(nativeFolder);
    // A folder already listed, absent or live keeps its answer. A listing made ahead for it then
    // stays queued until a later take passes it or the run is cleared.
    if (record == nullptr || record->state != FolderState::Unlisted)
        return;
    if (std::optional<ListingAhead::Done> ahead = TakeAhead(nativeFolder)) {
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
    // The index and the held list point into the records, so they are emptied before the records
    // go. Of the counters only the names held are reset; the others add up over runs.
    m_index.clear();
    m_held.clear();
    m_records.clear();
    m_last = nullptr;
    m_lastFolder.clear();
    ++m_lastMark;
    m_streak = Streak {};
    m_handle.Close();
    m_handleOwner = nullptr;
    m_counters.namesHeld = 0;
    m_expected.clear();
    if (m_ahead)
        m_ahead->Clear();
}

// For example "/a//b/" becomes "/a/b", while "//" becomes "/": the root keeps its only separator.
std::string ListingCache::KeyOf(std::string_view nativeFolder)
{
    std::string key;
    key.reserve(nativeFolder.size());
    for (const char c : nativeFolder) {
        if (c == '/' && !key.empty() && key.back() == '/')
            continue;
        key.push_back(c);
    }
    if (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

ListingCache::FolderRecord *ListingCache::Find(const std::string &nativeFolder)
{
    // Probes come folder by folder: the last one used is the likely one.
    if (m_last == nullptr || m_lastFolder != nativeFolder) {
        if (m_index.empty())
            return nullptr;
        const auto found = m_index.find(KeyOf(nativeFolder));
        if (found == m_index.end())
            return nullptr;
        // Splicing moves the node without copying it, so the iterators in the index and pointers
        // to the record stay valid.
        m_records.splice(m_records.begin(), m_records, found->second);
        m_last = &*found->second;
        if (m_last->listing)
            m_held.splice(m_held.begin(), m_held, m_last->heldAt);
        m_lastFolder = nativeFolder;
        ++m_lastMark;
    }
    // Checked on the short path as well, since a record can age between two probes into the same
    // folder.
    if (!young(*m_last))
        expire(*m_last);
    return m_last;
}

ListingCache::FolderRecord *ListingCache::FindLast()
{
    if (m_last != nullptr && !young(*m_last))
        expire(*m_last);
    return m_last;
}

// Both marks are needed: a listing stops answering by its age or by a later input wait, whichever
// comes first.
void ListingCache::stamp(FolderRecord &record)
{
    record.listedAt = now();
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
    // The state must leave Listed whenever the listing is dropped, or probes would look for names
    // in a null listing.
    record.state = FolderState::Unlisted;
    record.probes = 0;
    // A size already asked stands: the folder is not asked again.
    record.sized = record.bytes >= 0 && m_policy.bytesPerProbe > 0;
    record.probesNeeded = m_policy.ProbesNeeded(record.bytes);
}

ListingCache::FolderRecord *ListingCache::Make(const std::string &nativeFolder)
{
    if (!InRun())
        return nullptr;
    if (FolderRecord *known = Find(nativeFolder))
        return known;
    m_records.emplace_front();
    FolderRecord &record = m_records.front();
    record.key = KeyOf(nativeFolder);
    record.probesNeeded = m_policy.ProbesNeeded(-1);
    m_index.emplace(record.key, m_records.begin());
    m_last = &record;
    m_lastFolder = nativeFolder;
    ++m_lastMark;
    trimFolders();
    return m_last;
}

ListingCache::Streak &ListingCache::CountStreak(const std::string &nativeFolder)
{
    // The raw text is compared, not the key, so another spelling of the same folder starts a new
    // streak at 1.
    if (m_streak.folder != nativeFolder) {
        m_streak.folder = nativeFolder;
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
        // The handle's owner is known by address alone. Left set, it could match a new record
        // placed at the same address and serve another folder's handle.
        release(oldest);
        // Erased while the record still lives, because the key is read from it.
        m_index.erase(oldest.key);
        m_records.pop_back();
    }
}

// A record is in the held list exactly while it has a listing, so heldAt may be used only inside
// this test. The state is left for the caller to set.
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
    if (m_handleOwner == &record) {
        m_handle.Close();
        m_handleOwner = nullptr;
    }
}

const FolderHandle *ListingCache::HandleFor(const FolderRecord &record, const std::string &nativeFolder)
{
    // Held as long as a listing may answer, for the same reason: the path may
    // name another folder by then.
    if (m_handleOwner == &record && ListingPolicy::Young(m_handleAt, m_handleAfterWaits, now(), InputWaits()))
        return m_handle.IsOpen() ? &m_handle : nullptr;
    ++m_counters.statCalls;
    // Owner and date are set before the open, so a failure is remembered too and repeated asks do
    // not retry it at once.
    m_handleOwner = &record;
    m_handleAt = now();
    m_handleAfterWaits = InputWaits();
    return m_handle.Open(nativeFolder) ? &m_handle : nullptr;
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
    // A listing made ahead keeps the date it was asked for: asked at 5000 ms and taken at 5400, it
    // is already 400 ms old. A negative value means it was read just now.
    if (takenAt >= 0) {
        record.listedAt = takenAt;
        record.listedAfterWaits = waitsBefore;
    }
    trimNames(record);
    // Taken after trimming, so the brief excess while a new listing goes in is not recorded.
    m_counters.peakNamesHeld = std::max(m_counters.peakNamesHeld, m_counters.namesHeld);
}

void ListingCache::ListForProbes(FolderRecord &record, const std::string &nativeFolder)
{
    ++m_counters.listings;
    FolderRead read = ReadFolder(nativeFolder, *m_source, false, m_policy.maxNamesHeld, m_counters.statCalls);
    if (read.openFailed && IsAbsence(read.error)) {
        drop(record);
        record.state = FolderState::Absent;
        stamp(record);
    } else if (read.error != 0 || read.tooLarge) {
        drop(record);
        // Live carries no date and never expires: the folder is asked live until a count manages
        // to list it or the run is cleared.
        record.state = FolderState::Live;
    } else {
        hold(record, std::move(read.listing), -1, 0);
    }
}

bool ListingCache::NamesAreExact(FolderRecord &record, const std::string &nativeFolder)
{
    // Asked of the source once per record; the answer outlives expired listings.
    if (record.exactNames < 0) {
        record.exactNames = m_source->NamesAreExact(nativeFolder) ? 1 : 0;
    }
    return record.exactNames > 0;
}

EntryCounts ListingCache::CountFolder(
    const std::string &nativePath, std::unique_ptr<DirectoryStream> opened, std::optional<ListingAhead::Done> ahead)
{
    if (!InRun())
        return ListDirectory(nativePath);
    std::int64_t takenAt = -1;
    std::uint64_t waitsBefore = 0;
    FolderRead read = readForCount(nativePath, std::move(opened), std::move(ahead), takenAt, waitsBefore);
    // Thrown before any record is made or changed, so a failed count leaves the cache's earlier
    // answer for the folder as it was.
    if (read.error != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, read.error);
    FolderRecord *record = Make(nativePath);
    record->searchable = record->searchable || read.reached;
    if (read.tooLarge) {
        // A folder too large to hold still gives its counts; only the listing is given up, along
        // with any earlier one.
        drop(*record);
        record->state = FolderState::Live;
    } else {
        hold(*record, std::move(read.listing), takenAt, waitsBefore);
    }
    return read.counts;
}

std::optional<ListingAhead::Done> ListingCache::TakeAhead(const std::string &nativePath)
{
    if (!m_ahead || !InRun())
        return std::nullopt;
    // May block while a worker finishes this folder. The listing leaves the queue even if it is
    // refused below, so a second call will not find it.
    std::optional<ListingAhead::Done> done = m_ahead->Take(nativePath);
    // Older than a listing may be, or from before a wait for input: as if it
    // had never been made. One that could not open the folder is left to the
    // caller, which asks why now.
    if (!done || done->read.openFailed || !ListingPolicy::Young(done->askedAt, done->waitsBefore, now(), InputWaits()))
        return std::nullopt;
    return done;
}

FolderRead ListingCache::readForCount(const std::string &nativePath, std::unique_ptr<DirectoryStream> opened,
    std::optional<ListingAhead::Done> ahead, std::int64_t &takenAt, std::uint64_t &waitsBefore)
{
    ++m_counters.listings;
    // A folder already opened by the caller is read directly, without asking the workers. Where
    // nothing made ahead is used, takenAt stays negative and hold dates the listing itself.
    if (!ahead && !opened)
        ahead = TakeAhead(nativePath);
    if (ahead) {
        m_counters.statCalls += ahead->statCalls;
        takenAt = ahead->askedAt;
        waitsBefore = ahead->waitsBefore;
        return std::move(ahead->read);
    }
    if (opened)
        return ReadFolder(*opened, *m_source, true, m_policy.maxNamesHeld, m_counters.statCalls);
    return ReadFolder(nativePath, *m_source, true, m_policy.maxNamesHeld, m_counters.statCalls);
}

} // namespace tessarin::posix
