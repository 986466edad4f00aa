#pragma once

#include "WindowsApi.h"

#include <filesystem>

namespace tessarin::test {

// A file held open by this process for its life, with the access and the
// sharing given: what another program holding the file looks like.
class HeldFile {
public:
    HeldFile(const std::filesystem::path &path, DWORD access, DWORD share)
        : m_handle(CreateFileW(path.wstring().c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~HeldFile()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    bool open() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace tessarin::test
