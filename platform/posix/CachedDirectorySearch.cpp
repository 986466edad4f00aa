#include "CachedDirectorySearch.h"

#include "NativePath.h"
#include "PlatformError.h"
#include "PosixMissReason.h"
#include "ReachedPath.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>

namespace tessarin::posix {

namespace {

using FolderState = ListingCache::FolderState;

// Names a listing never holds, or that the kernel refuses before any lookup:
// these keep their live answer, errors included.
// namesNothing: NamesNothing(target.native), when the caller knows it already.
bool listingCannotSettle(const SearchTarget &target, bool namesNothing)
{
    const std::string &name = target.name;
    if (name.size() <= 2 && (name.empty() || name == "." || name == ".."))
        return true;
    return name.size() > NAME_MAX || namesNothing;
}

bool listingCannotSettle(const SearchTarget &target)
{
    return listingCannotSettle(target, NamesNothing(target.native));
}

// What a byte after a folder's separator says about the name it is in.
struct NameBytes {
    static constexpr std::uint8_t kWildcard = 1;
    static constexpr std::uint8_t kSplit = 2; // a separator, or a byte that needs decoding
    std::uint8_t kind[256] {};
    constexpr NameBytes()
    {
        for (int b = 0x80; b < 256; ++b)
            kind[b] = kSplit;
        kind[static_cast<unsigned char>('\\')] = kSplit;
        kind[static_cast<unsigned char>('/')] = kSplit;
        kind[0] = kSplit; // a NUL: the whole path is looked at once more
        kind[static_cast<unsigned char>('*')] = kWildcard;
        kind[static_cast<unsigned char>('?')] = kWildcard;
    }
};
constexpr NameBytes kNameByte;

} // namespace

CachedDirectorySearch::CachedDirectorySearch(ListingCache &cache)
    : m_cache(cache)
{
}

bool CachedDirectorySearch::split(const std::string &path)
{
    // Probes come folder by folder. While a path begins with the last one's
    // folder, up to and with the byte that separated its name, and goes on with
    // ASCII bytes and no separator, its folder is the last one's and only the
    // name is new: the bytes before decode as they did, and ASCII after a
    // whole character is each its own character in every character set.
    const std::size_t cut = m_splitPrefix.size();
    if (cut != 0 && m_cache.InRun() && m_splitRun == m_cache.Runs() && path.size() > cut
        && std::string_view(path).substr(0, cut) == m_splitPrefix) {
        std::uint8_t kinds = 0;
        for (std::size_t i = cut; i < path.size(); ++i)
            kinds |= kNameByte.kind[static_cast<unsigned char>(path[i])];
        if ((kinds & NameBytes::kSplit) == 0) {
            m_sameFolder = true;
            m_namesNothing = m_prefixNamesNothing; // the name holds no NUL
            m_target.name.assign(path, cut);
            // A name answered from a listing never needs the whole native
            // path: it is made only for a probe that does.
            m_nativeStale = true;
            const bool wildcard = (kinds & NameBytes::kWildcard) != 0;
            if (wildcard)
                wholeNative();
            return wildcard;
        }
    }
    return splitAnew(path);
}

bool CachedDirectorySearch::splitAnew(const std::string &path)
{
    m_sameFolder = false;
    m_nativeStale = false;
    m_foundMark = kNoMark; // another folder, perhaps: found by its text once more
    SplitSearchPath(path, m_target);
    m_namesNothing = NamesNothing(m_target.native);
    // The name's folder as the next path may repeat it; a path with no
    // separator, or at the top, is split anew each time.
    const std::size_t nameAt = path.size() - m_target.name.size();
    if (m_target.folder != "." && m_target.folder != "/" && nameAt > 0 && m_target.native[nameAt - 1] == '/') {
        m_splitPrefix.assign(path, 0, nameAt);
        m_prefixNamesNothing = NamesNothing(m_splitPrefix);
        m_splitRun = m_cache.Runs();
    } else {
        m_splitPrefix.clear();
    }
    return HasWildcards(m_target.name);
}

void CachedDirectorySearch::wholeNative()
{
    if (!m_nativeStale)
        return;
    m_nativeStale = false;
    // The folder's bytes before the name are the last whole path's.
    m_target.native.resize(m_splitPrefix.size());
    m_target.native.append(m_target.name);
}

std::string CachedDirectorySearch::FindFirstFile(const std::string &path)
{
    if (split(path))
        return findPattern(m_target, path);
    return findName(m_target, path) ? m_target.name : std::string();
}

bool CachedDirectorySearch::FindsFile(const std::string &path)
{
    if (split(path))
        return !findPattern(m_target, path).empty();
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
            FindByPatternLive(target, target.native, &why, &m_twins);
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
    return ExplainFileMiss(target, err, st.st_mode, listing, &m_twins);
}

std::string CachedDirectorySearch::probeLive(
    ListingCache::FolderRecord *record, const SearchTarget &target, const std::string &path, int *errorNumber)
{
    if (&target == &m_target)
        wholeNative();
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
    const ListingPolicy &policy = m_cache.policy();
    if (!policy.ListNow(record.probes, record.probesNeeded))
        return false;
    if (!record.sized && policy.bytesPerProbe > 0) {
        record.sized = true;
        // Anything but a folder is listed at once, for the answer the listing
        // gives it. A folder small enough is listed now too: one stat call,
        // not a descriptor held open as well.
        ++m_cache.counters().statCalls;
        struct stat st { };
        if (StatPath(target.folder, st) == 0 && S_ISDIR(st.st_mode)) {
            record.bytes = static_cast<std::int64_t>(st.st_size);
            record.probesNeeded = policy.ProbesNeeded(record.bytes);
            if (!policy.ListNow(record.probes, record.probesNeeded))
                return false;
        }
    }
    m_cache.ListForProbes(record, target.folder);
    return record.state != FolderState::Unlisted;
}

bool CachedDirectorySearch::findName(const SearchTarget &target, const std::string &path)
{
    if (!m_cache.InRun() || listingCannotSettle(target, m_namesNothing))
        return !probeLive(nullptr, target, path).empty();
    if (!m_sameFolder && m_cache.ExpectsProbes()) [[unlikely]]
        m_cache.TakeExpected(target.folder);
    // The folder of the last probe, found then and not changed since: no
    // need to look it up by its text.
    const bool again = m_sameFolder && m_foundMark == m_cache.LastFoundMark();
    ListingCache::FolderRecord *record = again ? m_cache.FindLast() : m_cache.Find(target.folder);
    m_foundMark = record != nullptr ? m_cache.LastFoundMark() : kNoMark;
    if (record == nullptr) {
        ListingCache::Streak &streak = m_cache.CountStreak(target.folder);
        const ListingPolicy &policy = m_cache.policy();
        if (!policy.ListNow(streak.probes, policy.ProbesNeeded(-1))) {
            int err = 0;
            const bool found = !probeLive(nullptr, target, path, &err).empty();
            streak.searchable = streak.searchable || err == 0;
            return found;
        }
        record = m_cache.Make(target.folder);
        m_foundMark = m_cache.LastFoundMark();
        record->probes = streak.probes - 1;
        record->searchable = streak.searchable;
    }
    if (record->state == FolderState::Unlisted && !countProbe(*record, target))
        return !probeLive(record, target, path).empty();
    switch (record->state) {
    case FolderState::Absent:
        ++m_cache.counters().fromListing;
        return false;
    case FolderState::Live:
    case FolderState::Unlisted:
        return !probeLive(record, target, path).empty();
    case FolderState::Listed:
        break;
    }
    // Until a lookup is seen to pass, a folder that can be read may still not
    // be searchable, and then its names cannot be reached.
    if (!record->searchable)
        return !probeLive(record, target, path).empty();
    FolderListing &listing = *record->listing;
    const std::size_t i = listing.Find(target.name);
    if (i == FolderListing::npos) {
        if (!m_cache.NamesAreExact(*record, target.folder))
            return !probeLive(record, target, path).empty();
        ++m_cache.counters().fromListing;
        return false;
    }
    switch (listing.Type(i)) {
    case ListedType::RegularFile:
        ++m_cache.counters().fromListing;
        return true;
    case ListedType::Folder:
    case ListedType::Other:
        ++m_cache.counters().fromListing;
        return false;
    case ListedType::Unresolved:
        break;
    }
    int err = 0;
    const bool found = !probeLive(record, target, path, &err).empty();
    // The answer of this run for later probes of the same name.
    if (err == 0)
        listing.SetType(i, found ? ListedType::RegularFile : ListedType::Other);
    return found;
}

std::string CachedDirectorySearch::findPattern(const SearchTarget &target, const std::string &path)
{
    // The folder's text would be opened only up to its NUL, another folder.
    if (m_namesNothing)
        return FindByPatternLive(target, path);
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

} // namespace tessarin::posix
