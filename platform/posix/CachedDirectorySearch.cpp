#include "posix/CachedDirectorySearch.h"

#include "NativePath.h"
#include "PlatformError.h"
#include "WildcardPattern.h"
#include "posix/FileMissReason.h"
#include "posix/ReachedPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>

namespace tessarin {

namespace {

using FolderState = ListingCache::FolderState;

// Names a listing never holds, or that the kernel refuses before any lookup:
// these keep their live answer, errors included.
bool listingCannotSettle(const SearchTarget &target)
{
    const std::string &name = target.name;
    return name.empty() || name == "." || name == ".." || name.size() > NAME_MAX || NamesNothing(target.native);
}

} // namespace

CachedDirectorySearch::CachedDirectorySearch(ListingCache &cache)
    : m_cache(cache)
{
}

std::string CachedDirectorySearch::FindFirstFile(const std::string &path)
{
    SplitSearchPath(path, m_target);
    if (HasWildcards(m_target.name))
        return findPattern(m_target, path);
    return findName(m_target, path);
}

FailureReason CachedDirectorySearch::ExplainMiss(const std::string &path)
{
    return explainMiss(SplitSearchPath(path));
}

FailureReason CachedDirectorySearch::explainMiss(const SearchTarget &target)
{
    if (NamesNothing(target.native))
        return {};
    if (HasWildcards(target.name)) {
        // The live search once more: a listed name that cannot be reached is
        // a refusal there, where the listing could only pass over it.
        FailureReason why;
        try {
            FindByPatternLive(target, target.native, &why);
        } catch (const PlatformError &error) {
            why = ReasonForError(error.errorNumber());
        }
        return why;
    }
    struct stat st { };
    const int err = StatPath(target.native, st);
    if (err == 0 && S_ISREG(st.st_mode))
        return {}; // there now, but not when it was probed
    if (err != 0 && err != ENOENT)
        return ReasonForError(err);
    // A miss in a folder being listed anyway is settled from its listing;
    // misses in any other folder list it once for all of them.
    const FolderListing *listing = nullptr;
    if (err == ENOENT && !listingCannotSettle(target)) {
        if (ListingCache::FolderRecord *record = m_cache.Make(target.folder)) {
            if (record->state == FolderState::Unlisted)
                m_cache.ListForProbes(*record, target.folder);
            if (record->state == FolderState::Listed)
                listing = record->listing.get();
        }
    }
    return ExplainFileMiss(target, err, st.st_mode, listing);
}

std::string CachedDirectorySearch::probeLive(
    ListingCache::FolderRecord *record, const SearchTarget &target, const std::string &path, int *errorNumber)
{
    int err = 0;
    std::string found;
    // A folder with a record that its listing does not answer for is probed
    // often enough to be held open.
    const FolderHandle *folder = record != nullptr && record->state != FolderState::Listed
        ? m_cache.HandleFor(*record, target.folder)
        : nullptr;
    ++m_cache.counters().statCalls;
    if (folder != nullptr)
        found = ProbeNameIn(*folder, target, path, &err);
    else
        found = ProbeNameLive(target, path, &err);
    if (errorNumber != nullptr)
        *errorNumber = err;
    // A lookup in a folder known to exist got past the folder's permissions;
    // a success proves it anywhere.
    if (record != nullptr && (err == 0 || (err == ENOENT && record->state == FolderState::Listed)))
        record->searchable = true;
    return found;
}

bool CachedDirectorySearch::countProbe(ListingCache::FolderRecord &record, const SearchTarget &target)
{
    ++record.probes;
    if (record.probes < record.probesNeeded)
        return false;
    const ListingCache::Policy &policy = m_cache.policy();
    if (!record.sized && policy.bytesPerProbe > 0) {
        record.sized = true;
        // Anything but a folder is listed at once, for the answer the listing
        // gives it. A folder small enough is listed now too: one stat call,
        // not a descriptor held open as well.
        ++m_cache.counters().statCalls;
        struct stat st { };
        if (StatPath(target.folder, st) == 0 && S_ISDIR(st.st_mode)) {
            record.bytes = static_cast<std::int64_t>(st.st_size);
            const std::int64_t needed = record.bytes / policy.bytesPerProbe;
            if (needed > record.probes) {
                record.probesNeeded = static_cast<std::uint32_t>(std::min<std::int64_t>(needed, UINT32_MAX));
                return false;
            }
        }
    }
    m_cache.ListForProbes(record, target.folder);
    return record.state != FolderState::Unlisted;
}

std::string CachedDirectorySearch::findName(const SearchTarget &target, const std::string &path)
{
    if (!m_cache.InRun() || listingCannotSettle(target))
        return probeLive(nullptr, target, path);
    ListingCache::FolderRecord *record = m_cache.Find(target.folder);
    if (record == nullptr) {
        ListingCache::Streak &streak = m_cache.CountStreak(target.folder);
        if (streak.probes < m_cache.policy().probesBeforeListing) {
            int err = 0;
            std::string found = probeLive(nullptr, target, path, &err);
            streak.searchable = streak.searchable || err == 0;
            return found;
        }
        record = m_cache.Make(target.folder);
        record->probes = streak.probes - 1;
        record->searchable = streak.searchable;
    }
    if (record->state == FolderState::Unlisted && !countProbe(*record, target))
        return probeLive(record, target, path);
    switch (record->state) {
    case FolderState::Absent:
        ++m_cache.counters().fromListing;
        return {};
    case FolderState::Live:
    case FolderState::Unlisted:
        return probeLive(record, target, path);
    case FolderState::Listed:
        break;
    }
    // Until a lookup is seen to pass, a folder that can be read may still not
    // be searchable, and then its names cannot be reached.
    if (!record->searchable)
        return probeLive(record, target, path);
    FolderListing &listing = *record->listing;
    const std::size_t i = listing.Find(target.name);
    if (i == FolderListing::npos) {
        if (!m_cache.NamesAreExact(*record, target.folder))
            return probeLive(record, target, path);
        ++m_cache.counters().fromListing;
        return {};
    }
    switch (listing.Type(i)) {
    case ListedType::RegularFile:
        ++m_cache.counters().fromListing;
        return target.name;
    case ListedType::Folder:
    case ListedType::Other:
        ++m_cache.counters().fromListing;
        return {};
    case ListedType::Unresolved:
        break;
    }
    int err = 0;
    std::string found = probeLive(record, target, path, &err);
    // The answer of this run for later probes of the same name.
    if (err == 0)
        listing.SetType(i, found.empty() ? ListedType::Other : ListedType::RegularFile);
    return found;
}

std::string CachedDirectorySearch::findPattern(const SearchTarget &target, const std::string &path)
{
    ListingCache::FolderRecord *record = m_cache.Make(target.folder);
    if (record == nullptr)
        return FindByPatternLive(target, path);
    // A pattern costs a listing either way: list the folder now and keep it.
    if (record->state == FolderState::Unlisted)
        m_cache.ListForProbes(*record, target.folder);
    switch (record->state) {
    case FolderState::Absent:
        return {};
    case FolderState::Live:
    case FolderState::Unlisted:
        return FindByPatternLive(target, path);
    case FolderState::Listed:
        break;
    }
    ++m_cache.counters().fromListing;
    FolderListing &listing = *record->listing;
    for (std::size_t i = 0; i < listing.Size(); ++i) {
        const std::string_view name = listing.Name(i);
        if (!WildcardMatch(target.name, name))
            continue;
        ListedType type = listing.Type(i);
        const bool unresolved = type == ListedType::Unresolved;
        if (type != ListedType::RegularFile && !unresolved)
            continue;
        // An unresolved entry needs the stat call the listing's own pass would
        // have made; a listed file needs one while no lookup has shown the
        // folder can be searched, as the probe of a plain name would.
        if (!unresolved && record->searchable)
            return std::string(name);
        ++m_cache.counters().statCalls;
        std::string entryPath = target.folder;
        entryPath.append("/").append(name);
        struct stat st { };
        const int err = StatPath(entryPath, st);
        if (err == 0 || err == ENOENT)
            record->searchable = true;
        if (err != 0) {
            // A link that cannot be followed is no match; a file that cannot be reached fails the search.
            if (unresolved || IsAbsence(err))
                continue;
            throw PlatformError(PlatformError::Kind::Unreadable, path, err);
        }
        type = S_ISREG(st.st_mode) ? ListedType::RegularFile
            : S_ISDIR(st.st_mode)  ? ListedType::Folder
                                   : ListedType::Other;
        listing.SetType(i, type);
        if (type == ListedType::RegularFile)
            return std::string(name);
    }
    return {};
}

} // namespace tessarin
