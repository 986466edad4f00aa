#pragma once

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

} // namespace tessarin::win32
