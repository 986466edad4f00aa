#include "SystemInfoLauncher.h"

#include "EmptyValueError.h"

#include <algorithm>
#include <array>
#include <exception>

namespace tessarin {

namespace {

constexpr const char *kViewerKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char *kViewerValue = "PATH";
constexpr const char *kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char *kLocationValue = "MSINFO";
constexpr const char *kViewerFile = "\\MSINFO32.EXE";
constexpr const char *kUnavailable = "System Information Is Unavailable At This Time";

// "&h" and the two hexadecimal digits of each of the value's four bytes, the
// most significant first. The buffer starts zeroed, so a value stored shorter
// reads as if padded with zero bytes.
std::string dwordText(const std::array<std::uint8_t, SystemInfoLauncher::kValueBufferSize> &buffer)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "&h";
    for (int i = 3; i >= 0; --i) {
        text += kDigits[buffer[static_cast<std::size_t>(i)] >> 4];
        text += kDigits[buffer[static_cast<std::size_t>(i)] & 0xF];
    }
    return text;
}

} // namespace

SystemInfoLauncher::SystemInfoLauncher(
    Registry &registry, ProgramLauncher &launcher, DirectorySearch &search, MessageBox &messageBox)
    : m_registry(registry)
    , m_launcher(launcher)
    , m_search(search)
    , m_messageBox(messageBox)
{
}

void SystemInfoLauncher::StartSysInfo()
{
    try {
        if (LaunchViewer())
            return;
    } catch (const std::exception &) {
        // Whatever went wrong, the user hears the same thing.
    }
    m_messageBox.Show(kUnavailable);
}

bool SystemInfoLauncher::LaunchViewer()
{
    std::string SysInfoPath;
    if (GetKeyValue(kHkeyLocalMachine, kViewerKey, kViewerValue, SysInfoPath)) {
        // The command as read: its file is not looked for, a launch that cannot start says so.
        m_launcher.Launch(SysInfoPath);
        return true;
    }
    if (!GetKeyValue(kHkeyLocalMachine, kLocationKey, kLocationValue, SysInfoPath))
        return false;
    if (m_search.FindFirstFile(SysInfoPath + kViewerFile).empty())
        return false;
    SysInfoPath += kViewerFile;
    m_launcher.Launch(SysInfoPath);
    return true;
}

Status SystemInfoLauncher::GetKeyValue(
    const RegistryKey &KeyRoot, const std::string &KeyName, const std::string &SubKeyRef, std::string &KeyVal)
{
    // Reading asks for the read right only: any right to change the key would
    // be refused to every user who may only read it.
    RegistryKey hKey = 0;
    if (m_registry.OpenKey(KeyRoot, KeyName, kKeyRead, hKey) != kErrorSuccess) {
        KeyVal.clear();
        m_registry.CloseKey(0);
        return kStatusFalse;
    }

    std::array<std::uint8_t, kValueBufferSize> buffer {};
    std::uint32_t type = kRegNone;
    std::uint32_t size = kValueBufferSize;
    if (m_registry.QueryValue(hKey, SubKeyRef, type, buffer, size) != kErrorSuccess) {
        KeyVal.clear();
        m_registry.CloseKey(hKey);
        return kStatusFalse;
    }
    if (size == 0) {
        // Closed before the error leaves, so no handle is left behind.
        m_registry.CloseKey(hKey);
        throw EmptyValueError("registry value \"" + SubKeyRef + "\" of \"" + KeyName + "\" holds no data");
    }

    std::string text(buffer.begin(), buffer.begin() + std::min(size, kValueBufferSize));
    if (text.back() == '\0')
        text.pop_back();
    switch (type) {
    case kRegSz:
        KeyVal = text;
        break;
    case kRegDword:
        KeyVal = dwordText(buffer);
        break;
    default:
        // Other types are not taken apart; the call still counts as read.
        break;
    }
    m_registry.CloseKey(hKey);
    return kStatusTrue;
}

} // namespace tessarin
