#include "ListedDirectorySearch.h"

#include "FindStream.h"
#include "NativePath.h"
#include "WidePath.h"
#include "WideText.h"
#include "Win32DirectorySearch.h"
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

FailureReason ListedDirectorySearch::ExplainMiss(const std::string &path)
{
    return ExplainNormalFileMiss(path);
}

std::string ListedDirectorySearch::FindFirstFile(const std::string &path)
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
        if (settledByListing(name)) {
            if (const FolderListing *listing = m_listings.ForProbe(wide.substr(0, root ? separator + 1 : separator))) {
                if (const ListedEntry *entry = listing->FindExact(name)) {
                    ++m_listings.counters().fromListing;
                    const bool normal
                        = (entry->attributes
                              & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
                        == 0;
                    return normal ? WideToAnsi(entry->name) : std::string();
                }
            }
        }
    }
    ++m_listings.counters().liveProbes;
    return FindFirstNormalFile(LongFormOf(wide), path);
}

} // namespace tessarin::win32
