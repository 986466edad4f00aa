#include "FindStream.h"

namespace tessarin::win32 {

FindStream::FindStream(const std::wstring &pattern)
{
    m_handle = FindFirstFileExW(
        pattern.c_str(), FindExInfoBasic, &m_data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (m_handle == INVALID_HANDLE_VALUE) {
        m_done = true;
        const DWORD error = GetLastError();
        if (error != ERROR_NO_MORE_FILES)
            m_error = error;
    }
}

FindStream::~FindStream()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        FindClose(m_handle);
}

const WIN32_FIND_DATAW *FindStream::Next()
{
    if (m_done)
        return nullptr;
    if (m_first) {
        m_first = false;
        return &m_data;
    }
    if (FindNextFileW(m_handle, &m_data))
        return &m_data;
    m_done = true;
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        m_error = error;
    return nullptr;
}

bool IsDotEntry(const WIN32_FIND_DATAW &entry) noexcept
{
    const wchar_t *name = entry.cFileName;
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool IsNormalFile(const WIN32_FIND_DATAW &entry) noexcept
{
    return (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

} // namespace tessarin::win32
