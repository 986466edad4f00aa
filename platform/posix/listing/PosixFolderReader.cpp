#include "PosixFolderReader.h"

#include "DirectoryListing.h"
#include "FolderRead.h"
#include "LiveProbe.h"
#include "PlatformError.h"
#include "ReachedPath.h"

#include <sys/stat.h>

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

PosixFolderReader::PosixFolderReader(ListingSource *source)
    : m_source(source != nullptr ? source : &m_defaultSource)
{
}

std::string PosixFolderReader::KeyOf(std::string_view folder) const
{
    std::string key;
    key.reserve(folder.size());
    for (const char c : folder) {
        if (c == '/' && !key.empty() && key.back() == '/')
            continue;
        key.push_back(c);
    }
    if (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

FolderRead PosixFolderReader::ReadForProbes(const std::string &folder, std::size_t maxNames, std::uint64_t &calls)
{
    FolderRead read = ReadFolder(folder, *m_source, false, maxNames, calls);
    read.absent = read.openFailed && IsAbsence(read.error);
    return read;
}

std::int64_t PosixFolderReader::FolderBytes(const std::string &folder, std::uint64_t &calls)
{
    ++calls;
    struct stat st { };
    if (StatPath(folder, st) == 0 && S_ISDIR(st.st_mode))
        return static_cast<std::int64_t>(st.st_size);
    return -1;
}

bool PosixFolderReader::NamesAreExact(const std::string &folder)
{
    return m_source->NamesAreExact(folder);
}

bool PosixFolderReader::HoldOpen(const std::string &folder, std::uint64_t &calls)
{
    ++calls;
    return m_held.Open(folder);
}

EntryCounts PosixFolderReader::CountFolder(ListingCache &cache, const std::string &nativePath,
    std::unique_ptr<DirectoryStream> opened, std::optional<ListingsAhead::Done> ahead)
{
    if (!cache.InRun())
        return ListDirectory(nativePath);
    ListingCache::Counters &counters = cache.counters();
    ++counters.listings;
    if (!ahead && !opened)
        ahead = cache.TakeAhead(nativePath);
    std::int64_t takenAt = -1;
    std::uint64_t waitsBefore = 0;
    FolderRead read;
    if (ahead) {
        counters.statCalls += ahead->statCalls;
        takenAt = ahead->askedAt;
        waitsBefore = ahead->waitsBefore;
        read = std::move(ahead->read);
    } else if (opened) {
        read = ReadFolder(*opened, *m_source, true, cache.policy().maxNamesHeld, counters.statCalls);
    } else {
        read = ReadFolder(nativePath, *m_source, true, cache.policy().maxNamesHeld, counters.statCalls);
    }
    if (read.error != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, read.error);
    const EntryCounts counts = read.counts;
    cache.KeepCounted(nativePath, std::move(read), takenAt, waitsBefore);
    return counts;
}

} // namespace tessarin::posix
