/*
 * Finds the first normal file that a path or pattern matches and returns its name, or an empty
 * string when there is none. Paths that name nothing are turned away before any search; the others
 * are searched in their wide form.
 */
#include "win32/Win32DirectorySearch.h"

#include "NativePath.h"
#include "win32/FindStream.h"
#include "win32/WidePath.h"
#include "win32/WideText.h"
#include "win32/Win32Error.h"
#include "win32/Win32MissReason.h"

namespace tessarin::win32 {

std::string FindFirstNormalFile(const std::wstring &widePath, const std::string &path)
{
    FindStream search(widePath);
    while (const WIN32_FIND_DATAW *entry = search.Next()) {
        if (IsNormalFile(*entry))
            return WideToAnsi(entry->cFileName);
    }
    // An absence falls through to the empty result; other errors throw, so they cannot pass for a
    // miss.
    if (search.error() != 0 && !IsAbsence(search.error()))
        throw ErrorFor(search.error(), path);
    return {};
}

FailureReason Win32DirectorySearch::ExplainMiss(const std::string &path)
{
    return ExplainNormalFileMiss(path);
}

std::string Win32DirectorySearch::FindFirstFile(const std::string &path)
{
    if (NamesNothing(path) || path.empty())
        return {};
    return FindFirstNormalFile(ToWidePath(path), path);
}

} // namespace tessarin::win32
