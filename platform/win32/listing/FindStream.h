#pragma once

#include "WidePath.h"
#include "WindowsApi.h"

#include <cstdint>
#include <string>

namespace tessarin::win32 {

// One FindFirstFileExW search, entry by entry, closed at the end of its life.
// Basic information (no 8.3 names to fill in) and large fetches: the fastest
// form the system offers for reading a folder.
class FindStream {
public:
    explicit FindStream(const std::wstring &pattern);
    ~FindStream();
    FindStream(const FindStream &) = delete;
    FindStream &operator=(const FindStream &) = delete;

    // The next entry, or nullptr at the end or on a failure (see error()).
    const WIN32_FIND_DATAW *Next();
    // 0, or the system error of the failed open or read: ERROR_FILE_NOT_FOUND
    // when nothing matched. The end of the entries is no error.
    std::uint32_t error() const noexcept { return m_error; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_data {};
    bool m_first = true;
    bool m_done = false;
    std::uint32_t m_error = 0;
};

// "." and "..": not entries of the folder.
bool IsDotEntry(const WIN32_FIND_DATAW &entry) noexcept;
// A file the directory search returns: neither a folder nor hidden nor system.
bool IsNormalFile(const WIN32_FIND_DATAW &entry) noexcept;

// The one loop that reads a folder (a wide path): each entry but "." and
// ".." given to each in listing order. Returns 0, or the system error of the
// listing.
template <typename Each> std::uint32_t ReadFolderEntries(const std::wstring &folder, Each &&each)
{
    std::wstring pattern = folder;
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    FindStream search(LongFormOf(pattern));
    bool any = false;
    while (const WIN32_FIND_DATAW *entry = search.Next()) {
        if (IsDotEntry(*entry))
            continue;
        any = true;
        each(*entry);
    }
    // A folder's "*" always matches "." at least, except at a drive's root:
    // there nothing matched means an empty folder.
    if (search.error() != 0 && !(search.error() == ERROR_FILE_NOT_FOUND && !any))
        return search.error();
    return 0;
}

} // namespace tessarin::win32
