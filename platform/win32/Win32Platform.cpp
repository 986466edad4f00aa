// The composition root of the Windows build.
#include "Platform.h"
#include "WideText.h"
#include "Win32ContentDigest.h"
#include "Win32DirectorySearch.h"
#include "Win32ProgramLauncher.h"
#include "Win32Registry.h"
#include "Win32Services.h"
#include "WindowsApi.h"

#include <vector>

namespace tessarin {

namespace {

class Win32CheckServices final : public CheckServices {
public:
    FileSystem &fileSystem() noexcept override { return m_services.fileSystem(); }
    DirectorySearch &search() noexcept override { return m_services.search(); }
    RunMemory *runMemory() noexcept override { return m_services.runMemory(); }
    // Reads never wait here: only files on disks are read.
    void SetInterruptCheck(std::function<bool()>) override { }

private:
    win32::Win32Services m_services;
};

} // namespace

std::unique_ptr<CheckServices> MakeCheckServices()
{
    return std::make_unique<Win32CheckServices>();
}

std::unique_ptr<Registry> MakeRegistry()
{
    return std::make_unique<win32::Win32Registry>();
}

std::unique_ptr<ProgramLauncher> MakeProgramLauncher()
{
    return std::make_unique<win32::Win32ProgramLauncher>();
}

std::unique_ptr<DirectorySearch> MakeDirectorySearch()
{
    return std::make_unique<win32::Win32DirectorySearch>();
}

std::unique_ptr<ContentDigest> MakeContentDigest()
{
    return std::make_unique<win32::Win32ContentDigest>();
}

std::string ExecutableFolder()
{
    // GetModuleFileNameW cuts the path to the buffer and says so only by
    // filling it: start with room for most install paths, grow until it fits.
    std::vector<wchar_t> buffer(128);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
                path = L"\\\\" + path.substr(8);
            else if (path.compare(0, 4, L"\\\\?\\") == 0)
                path = path.substr(4);
            const std::size_t separator = path.find_last_of(L"\\/");
            if (separator == std::wstring::npos)
                return {};
            // A drive's root keeps its separator ("C:\").
            const bool root = separator == 0 || path[separator - 1] == L':';
            return win32::WideToAnsi(path.substr(0, root ? separator + 1 : separator));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace tessarin
