#include "HandleOutput.h"

#include "win32/Win32Error.h"

#include <algorithm>
#include <string>

namespace tessarin {

HandleOutput::HandleOutput(HANDLE handle)
    : m_handle(handle)
{
}

bool HandleOutput::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // At most 1 MiB a call, which also fits a DWORD: 2,500,000 bytes are asked for as
        // 1,048,576 twice and then 402,848.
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
        // Drops only what was taken, so a short write goes on with the rest.
        bytes.remove_prefix(written);
    }
    return true;
}

std::string HandleOutput::ErrorText() const
{
    return win32::SystemMessage(m_error);
}

} // namespace tessarin
