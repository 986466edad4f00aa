#include "Win32ListedSearch.h"

#include "FindStream.h"
#include "NativePath.h"
#include "WidePath.h"
#include "WideText.h"
#include "Win32DirectorySearch.h"
#include "Win32FolderReader.h"
#include "Win32MissReason.h"

namespace tessarin::win32 {

namespace {

// True when a listing's exact entry is the system's whole answer for the name.
bool settledByListing(const std::wstring &name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    // "<", ">" and '"' are wildcards to the system as well; none is in a file name.
    return name.find_first_of(L"*?<>\"") == std::wstring::npos;
}

} // namespace

FailureReason Win32ListedSearch::ExplainMiss(const std::string &path)
{
    return ExplainNormalFileMiss(path);
}

std::string Win32ListedSearch::FindFirstFile(const std::string &path)
{
    if (NamesNothing(path) || path.empty())
        return {};
    const std::wstring wide = AnsiToWide(path);
    const std::size_t separator = wide.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        // A drive's or the current drive's root keeps its separator: "C:" alone
        // is the current folder on C:.
        const bool root = separator == 0 || wide[separator - 1] == L':';
        const std::wstring name = wide.substr(separator + 1);
        if (settledByListing(name) && m_cache.InRun()) {
            const std::wstring_view folder = std::wstring_view(wide).substr(0, root ? separator + 1 : separator);
            switch (m_cache.Probe(CacheText(folder), CacheText(name), false, m_foundMark)) {
            case ListingCache::Answer::File:
                return WideToAnsi(name);
            case ListingCache::Answer::NoFile:
                return {};
            case ListingCache::Answer::AskLive:
            case ListingCache::Answer::AskLiveInHeld:
                break;
            }
        }
    }
    ++m_cache.counters().statCalls;
    return FindFirstNormalFile(LongFormOf(wide), path);
}

} // namespace tessarin::win32
