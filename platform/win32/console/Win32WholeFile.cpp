// A file put in place whole: a new file beside the target, flushed, and
// moved over the target with MoveFileExW.
#include "Translate.h"
#include "WholeFile.h"
#include "WidePath.h"
#include "Win32Error.h"
#include "WindowsApi.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tessarin {

namespace {

class Win32WholeFile final : public WholeFile {
public:
    Win32WholeFile(HANDLE handle, std::wstring temporary, std::wstring target)
        : m_handle(handle)
        , m_temporary(std::move(temporary))
        , m_target(std::move(target))
    {
    }

    ~Win32WholeFile() override { drop(); }
    Win32WholeFile(const Win32WholeFile &) = delete;
    Win32WholeFile &operator=(const Win32WholeFile &) = delete;

    bool Write(std::string_view bytes) override
    {
        while (!bytes.empty() && m_handle != INVALID_HANDLE_VALUE) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
            DWORD written = 0;
            if (!::WriteFile(m_handle, bytes.data(), chunk, &written, nullptr)) {
                // Ctrl-C cancels the main thread's I/O; the caller sees the flag.
                if (::GetLastError() == ERROR_OPERATION_ABORTED) {
                    bytes.remove_prefix(written);
                    continue;
                }
                return fail();
            }
            bytes.remove_prefix(written);
        }
        return m_handle != INVALID_HANDLE_VALUE;
    }

    bool Commit() override
    {
        if (m_handle == INVALID_HANDLE_VALUE)
            return false;
        if (!::FlushFileBuffers(m_handle))
            return fail();
        HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if (!::CloseHandle(handle)
            || !::MoveFileExW(
                m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return fail();
        m_temporary.clear();
        return true;
    }

    std::string ErrorText() const override { return win32::SystemMessage(m_error); }

private:
    bool fail()
    {
        m_error = ::GetLastError();
        drop();
        return false;
    }

    void drop()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        if (!m_temporary.empty())
            ::DeleteFileW(m_temporary.c_str());
        m_temporary.clear();
    }

    HANDLE m_handle;
    std::wstring m_temporary; // empty once moved or removed
    std::wstring m_target;
    DWORD m_error = 0;
};

} // namespace

std::unique_ptr<WholeFile> CreateWholeFile(const std::string &path, std::string &error)
{
    const std::wstring target = win32::ToWidePath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = Translate("a folder is there");
        return nullptr;
    }
    // A new name beside the target, so the move stays on one volume.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring temporary
            = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".tmp";
        HANDLE handle
            = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return std::make_unique<Win32WholeFile>(handle, std::move(temporary), target);
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_FILE_EXISTS) {
            error = win32::SystemMessage(failure);
            return nullptr;
        }
    }
    error = win32::SystemMessage(ERROR_FILE_EXISTS);
    return nullptr;
}

} // namespace tessarin
