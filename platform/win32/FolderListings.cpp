#include "FolderListings.h"

#include "FindStream.h"
#include "WidePath.h"

namespace tessarin {

// Only the counts' listings answer probes: they are read anyway. Listing a
// folder for its probes alone pays only where the probes outnumber about a
// thirtieth of its entries (under Wine a search of one name costs 0.2 to 0.3
// ms, a listing 6.5 us per entry), and nothing tells a folder's size before
// it is listed: two probes into a folder of 20,000 files would cost 170 ms
// instead of 1.
ListingPolicy ListingPolicy::Measured()
{
    return { kNeverForProbes, 0, std::size_t { 1 } << 18, 4096 };
}

ListingPolicy ListingPolicy::Eager()
{
    return { 0, 0, std::size_t { 1 } << 22, 1u << 16 };
}

} // namespace tessarin

namespace tessarin::win32 {

std::uint32_t FolderListing::Read(const std::wstring &folder)
{
    entries.clear();
    index.clear();
    files = folders = 0;
    std::wstring pattern = folder;
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    FindStream search(LongFormOf(pattern));
    while (const WIN32_FIND_DATAW *entry = search.Next()) {
        if (IsDotEntry(*entry))
            continue;
        if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            ++folders;
        else
            ++files;
        entries.push_back({ entry->cFileName, entry->dwFileAttributes });
    }
    // A folder's "*" always matches "." at least, except at a drive's root:
    // there nothing matched means an empty folder.
    if (search.error() != 0 && !(search.error() == ERROR_FILE_NOT_FOUND && entries.empty())) {
        const std::uint32_t error = search.error();
        entries.clear();
        files = folders = 0;
        return error;
    }
    return 0;
}

void FolderListing::Index()
{
    index.clear();
    index.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        index.emplace(entries[i].name, i);
}

const ListedEntry *FolderListing::FindExact(const std::wstring &name) const
{
    const auto found = index.find(name);
    return found == index.end() ? nullptr : &entries[found->second];
}

FolderListings::FolderListings(Policy policy, ListingClock *clock)
    : m_policy(policy)
    , m_clock(clock)
{
}

// The tick count reads the system's shared page, no call into the kernel; its
// 10 to 16 ms resolution is plenty for a bound of a second.
std::int64_t FolderListings::now() const
{
    return m_clock != nullptr ? m_clock->NowMilliseconds() : static_cast<std::int64_t>(::GetTickCount64());
}

// No wait for input dates a listing here: a manifest is a file on a disk,
// never a pipe, so its reader never waits for a writer.
bool FolderListings::young(const Record &record) const
{
    return ListingPolicy::Young(record.listedAt, 0, now(), 0);
}

void FolderListings::expire(Record &record)
{
    ++m_counters.expired;
    m_namesHeld -= record.listing.entries.size();
    record.listing = {};
    record.listed = false;
    record.probes = 0;
}

void FolderListings::BeginRun()
{
    clear();
    ++m_depth;
}

void FolderListings::EndRun()
{
    clear();
    if (m_depth > 0)
        --m_depth;
}

void FolderListings::clear()
{
    m_records.clear();
    m_index.clear();
    m_namesHeld = 0;
}

std::wstring FolderListings::KeyOf(std::wstring_view folder)
{
    std::wstring key;
    key.reserve(folder.size());
    for (const wchar_t written : folder) {
        const wchar_t c = written == L'/' ? L'\\' : written;
        if (c == L'\\' && !key.empty() && key.back() == L'\\' && key.size() > 1)
            continue;
        key += c;
    }
    const bool afterDrive = key.size() >= 2 && key[key.size() - 2] == L':';
    if (key.size() > 1 && key.back() == L'\\' && !afterDrive && key != L"\\\\")
        key.pop_back();
    return key;
}

FolderListings::Record &FolderListings::touch(const std::wstring &key)
{
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_records.splice(m_records.begin(), m_records, found->second);
        return m_records.front();
    }
    m_records.push_front(Record { key, 0, false, false, 0, {} });
    m_index.emplace(key, m_records.begin());
    return m_records.front();
}

void FolderListings::hold(Record &record, FolderListing listing)
{
    if (record.listed)
        m_namesHeld -= record.listing.entries.size();
    if (!m_policy.Holds(listing.entries.size())) {
        record.live = true;
        record.listed = false;
        record.listing = {};
        return;
    }
    record.listing = std::move(listing);
    record.listing.Index();
    record.listed = true;
    record.listedAt = now();
    m_namesHeld += record.listing.entries.size();
    trim(record);
}

void FolderListings::trim(const Record &keep)
{
    while (!m_records.empty() && (m_policy.TooManyNames(m_namesHeld) || m_policy.TooManyFolders(m_records.size()))) {
        if (&m_records.back() == &keep)
            break;
        if (m_records.back().listed)
            m_namesHeld -= m_records.back().listing.entries.size();
        m_index.erase(m_records.back().key);
        m_records.pop_back();
    }
}

const FolderListing *FolderListings::ForProbe(const std::wstring &folder)
{
    if (!InRun())
        return nullptr;
    if (!m_policy.ListsForProbes()) {
        const auto found = m_index.find(KeyOf(folder));
        if (found == m_index.end() || !found->second->listed)
            return nullptr;
        m_records.splice(m_records.begin(), m_records, found->second);
        Record &record = m_records.front();
        if (!young(record)) {
            expire(record);
            return nullptr;
        }
        return &record.listing;
    }
    Record &record = touch(KeyOf(folder));
    if (record.listed && !young(record))
        expire(record);
    if (record.listed)
        return &record.listing;
    if (record.live || !m_policy.ListNow(++record.probes, m_policy.ProbesNeeded(-1))) {
        trim(record);
        return nullptr;
    }
    FolderListing listing;
    ++m_counters.listings;
    // A folder that cannot be listed leaves its probes to the live search,
    // which meets the same answer, or error, in its own way.
    if (listing.Read(folder) != 0) {
        record.live = true;
        return nullptr;
    }
    hold(record, std::move(listing));
    return record.listed ? &record.listing : nullptr;
}

void FolderListings::Keep(const std::wstring &folder, FolderListing listing)
{
    if (!InRun())
        return;
    hold(touch(KeyOf(folder)), std::move(listing));
}

const FolderListing *FolderListings::Held(const std::wstring &folder) const
{
    if (!InRun())
        return nullptr;
    const auto found = m_index.find(KeyOf(folder));
    if (found == m_index.end() || !found->second->listed || !young(*found->second))
        return nullptr;
    return &found->second->listing;
}

} // namespace tessarin::win32
