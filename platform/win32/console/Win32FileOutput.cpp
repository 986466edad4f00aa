#include "Win32FileOutput.h"

#include "Win32Error.h"

#include <algorithm>
#include <string>

namespace tessarin::win32 {

Win32FileOutput::Win32FileOutput(HANDLE handle)
    : m_handle(handle)
{
}

bool Win32FileOutput::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(m_handle, bytes.data(), chunk, &written, nullptr)) {
            const DWORD error = ::GetLastError();
            // Ctrl-C cancels the main thread's waiting read; a write it caught
            // on the way goes on where it stopped.
            if (error == ERROR_OPERATION_ABORTED) {
                bytes.remove_prefix(written);
                continue;
            }
            m_error = error;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::int64_t Win32FileOutput::Offset() const
{
    if (::GetFileType(m_handle) != FILE_TYPE_DISK)
        return -1;
    LARGE_INTEGER at {};
    if (!::SetFilePointerEx(m_handle, LARGE_INTEGER {}, &at, FILE_CURRENT))
        return -1;
    return at.QuadPart;
}

bool Win32FileOutput::WriteAt(std::int64_t offset, std::string_view bytes)
{
    LARGE_INTEGER next {};
    LARGE_INTEGER target {};
    target.QuadPart = offset;
    if (!::SetFilePointerEx(m_handle, LARGE_INTEGER {}, &next, FILE_CURRENT)
        || !::SetFilePointerEx(m_handle, target, nullptr, FILE_BEGIN)) {
        m_error = ::GetLastError();
        return false;
    }
    const bool written = Write(bytes);
    // The next write goes where it would have gone, even after a failed one.
    if (!::SetFilePointerEx(m_handle, next, nullptr, FILE_BEGIN) && written) {
        m_error = ::GetLastError();
        return false;
    }
    return written;
}

std::string Win32FileOutput::ErrorText() const
{
    return win32::SystemMessage(m_error);
}

} // namespace tessarin::win32
