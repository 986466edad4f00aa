#include "posix/ListingCache.h"

#include "PlatformError.h"
#include "posix/DirectoryStream.h"
#include "posix/EntryType.h"
#include "posix/LiveProbe.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace {

ListedType listedTypeOf(EntryType type)
{
    switch (type) {
    case EntryType::RegularFile:
        return ListedType::RegularFile;
    case EntryType::Folder:
        return ListedType::Folder;
    case EntryType::Other:
        break;
    }
    return ListedType::Other;
}

struct FolderRead {
    int error = 0; // errno of the open or the listing, 0 when read to the end
    bool openFailed = false;
    bool tooLarge = false; // more names than may be held: the listing is incomplete
    bool reached = false; // a lookup in the folder got past its permissions
    std::unique_ptr<FolderListing> listing = std::make_unique<FolderListing>();
    EntryCounts counts;
};

// One pass over the folder. With resolve, links and untyped entries get their
// stat call now (the count needs them, and fails on one it cannot make);
// without, they stay Unresolved until probed.
FolderRead readFolder(
    const std::string &nativePath, ListingSource &source, bool resolve, std::size_t maxNames, std::uint64_t &statCalls)
{
    FolderRead read;
    DirectoryStream folder(nativePath);
    if (!folder.isOpen()) {
        read.error = folder.error();
        read.openFailed = true;
        return read;
    }
    const int fd = folder.fd();
    while (const dirent *entry = folder.Next()) {
        const unsigned char reported = source.ReportedType(*entry);
        ListedType listed = ListedType::Unresolved;
        if (resolve) {
            EntryType type = EntryType::Other;
            int statError = 0;
            read.error = TypeReachedEntry(fd, entry->d_name, reported, read.reached, type, &statCalls, &statError);
            if (read.error != 0)
                return read;
            if (type == EntryType::Folder)
                ++read.counts.folders;
            else
                ++read.counts.files;
            // A failed stat is asked again when probed, for its exact error.
            listed = statError != 0 ? ListedType::Unresolved : listedTypeOf(type);
        } else if (!NeedsStat(reported)) {
            int unused = 0;
            listed = listedTypeOf(ResolveReportedType(fd, entry->d_name, reported, unused));
        }
        if (read.tooLarge)
            continue;
        if (read.listing->Size() >= maxNames) {
            read.tooLarge = true;
            read.listing.reset();
            if (!resolve)
                break; // nothing more to learn from this pass
            continue;
        }
        read.listing->Add(entry->d_name, listed);
    }
    read.error = folder.error();
    if (read.listing)
        read.listing->Seal();
    return read;
}

} // namespace

ListingCache::Policy ListingCache::Policy::Measured()
{
    return Policy { 256, 5, 1u << 17, 4096 };
}

ListingCache::Policy ListingCache::Policy::Eager()
{
    return Policy { 0, 0, 1u << 17, 4096 };
}

ListingCache::ListingCache(Policy policy, ListingSource *source, ListingClock *clock)
    : m_policy(policy)
    , m_source(source != nullptr ? source : &m_defaultSource)
    , m_clock(clock)
{
}

void ListingCache::BeginRun()
{
    ++m_depth;
    clear();
}

void ListingCache::EndRun()
{
    if (m_depth > 0)
        --m_depth;
    clear();
}

void ListingCache::clear()
{
    m_index.clear();
    m_held.clear();
    m_records.clear();
    m_last = nullptr;
    m_lastFolder.clear();
    m_streak = Streak {};
    m_counters.namesHeld = 0;
}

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
        m_records.splice(m_records.begin(), m_records, found->second);
        m_last = &*found->second;
        if (m_last->listing)
            m_held.splice(m_held.begin(), m_held, m_last->heldAt);
        m_lastFolder = nativeFolder;
    }
    if (!young(*m_last))
        expire(*m_last);
    return m_last;
}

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
    record.state = FolderState::Unlisted;
    record.probes = 0;
    record.probesNeeded = m_policy.probesBeforeListing;
    record.sized = false;
    // Its last listing told how many names it holds: no guess needed.
    if (record.listedEntries > 0 && m_policy.entriesPerProbe > 0) {
        record.sized = true;
        record.probesNeeded = std::max(record.probesNeeded, record.listedEntries / m_policy.entriesPerProbe);
    }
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
    record.probesNeeded = m_policy.probesBeforeListing;
    m_index.emplace(record.key, m_records.begin());
    m_last = &record;
    m_lastFolder = nativeFolder;
    trimFolders();
    return m_last;
}

ListingCache::Streak &ListingCache::CountStreak(const std::string &nativeFolder)
{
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
    while (m_records.size() > std::max<std::size_t>(1, m_policy.maxFoldersTracked)) {
        FolderRecord &oldest = m_records.back();
        drop(oldest);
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

void ListingCache::trimNames(const FolderRecord &keep)
{
    // Oldest first; a dropped listing leaves its folder to be counted again.
    while (m_counters.namesHeld > m_policy.maxNamesHeld && !m_held.empty() && m_held.back() != &keep) {
        FolderRecord &oldest = *m_held.back();
        drop(oldest);
        forget(oldest);
    }
}

void ListingCache::hold(FolderRecord &record, std::unique_ptr<FolderListing> listing)
{
    drop(record);
    m_counters.namesHeld += listing->Size();
    record.listedEntries = static_cast<std::uint32_t>(listing->Size());
    record.listing = std::move(listing);
    m_held.push_front(&record);
    record.heldAt = m_held.begin();
    record.state = FolderState::Listed;
    stamp(record);
    trimNames(record);
    m_counters.peakNamesHeld = std::max(m_counters.peakNamesHeld, m_counters.namesHeld);
}

void ListingCache::ListForProbes(FolderRecord &record, const std::string &nativeFolder)
{
    ++m_counters.listings;
    FolderRead read = readFolder(nativeFolder, *m_source, false, m_policy.maxNamesHeld, m_counters.statCalls);
    if (read.openFailed && IsAbsence(read.error)) {
        drop(record);
        record.state = FolderState::Absent;
        stamp(record);
    } else if (read.error != 0 || read.tooLarge) {
        drop(record);
        record.state = FolderState::Live;
    } else {
        hold(record, std::move(read.listing));
    }
}

bool ListingCache::NamesAreExact(FolderRecord &record, const std::string &nativeFolder)
{
    if (record.exactNames < 0) {
        record.exactNames = m_source->NamesAreExact(nativeFolder) ? 1 : 0;
    }
    return record.exactNames > 0;
}

EntryCounts ListingCache::CountFolder(const std::string &nativePath)
{
    if (!InRun())
        return ListDirectory(nativePath);
    ++m_counters.listings;
    FolderRead read = readFolder(nativePath, *m_source, true, m_policy.maxNamesHeld, m_counters.statCalls);
    if (read.error != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, read.error);
    FolderRecord *record = Make(nativePath);
    record->searchable = record->searchable || read.reached;
    if (read.tooLarge) {
        drop(*record);
        record->state = FolderState::Live;
    } else {
        hold(*record, std::move(read.listing));
    }
    return read.counts;
}

} // namespace tessarin
