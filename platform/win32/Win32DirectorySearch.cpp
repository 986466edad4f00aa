/*
 * Finds the first normal file that matches a path or pattern, and makes case-folded keys for
 * names. The path is widened, the system's matches are walked in order, and the first normal
 * file's name comes back in the ANSI code page. An empty result means no match, while a failure to
 * look is thrown.
 */
#include "win32/Win32DirectorySearch.h"

#include "FindStream.h"
#include "NativePath.h"
#include "win32/WidePath.h"
#include "win32/WideText.h"
#include "win32/Win32Error.h"
#include "win32/Win32MissReason.h"

namespace tessarin::win32 {

std::u32string FoldedNameKey(std::string_view name)
{
    std::wstring wide = AnsiToWide(name);
    if (!wide.empty()) {
        // The invariant locale's upper case is the one ordinal comparisons
        // that ignore case use, the file system's; a failure keeps the case.
        std::wstring upper(wide.size(), L'\0');
        const int length = static_cast<int>(wide.size());
        if (LCMapStringEx(
                LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(), length, nullptr, nullptr, 0)
            == length)
            wide.swap(upper);
    }
    // Each UTF-16 unit becomes one element, so a surrogate pair stays two.
    return std::u32string(wide.begin(), wide.end());
}

std::string FindFirstNormalFile(const std::wstring &widePath, const std::string &path)
{
    FindStream search(widePath);
    while (const WIN32_FIND_DATAW *entry = search.Next()) {
        if (IsNormalFile(*entry))
            return WideToAnsi(entry->cFileName);
    }
    // The loop also ends on an error, so it is checked here: an absence counts as no match.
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
