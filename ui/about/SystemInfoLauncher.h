#pragma once

#include "DirectorySearch.h"
#include "MessageBox.h"
#include "ProgramLauncher.h"
#include "Registry.h"
#include "Status.h"

#include <string>

namespace tessarin {

// The About window's procedures: finding the system-information viewer
// through the registry and starting it, or telling the user it is unavailable.
class SystemInfoLauncher {
public:
    // The value buffer's size: a larger value cannot be read.
    static constexpr std::uint32_t kValueBufferSize = 1024;

    SystemInfoLauncher(Registry &registry, ProgramLauncher &launcher, DirectorySearch &search, MessageBox &messageBox);
    SystemInfoLauncher(const SystemInfoLauncher &) = delete;
    SystemInfoLauncher &operator=(const SystemInfoLauncher &) = delete;

    // One press of the system-information button. Every failure on the way
    // ends in the one message box; nothing is thrown.
    void StartSysInfo();

    // Reads the value SubKeyRef of the key KeyName under KeyRoot into KeyVal:
    // a string as stored (less one terminating NUL), a DWORD as "&h" and eight
    // hexadecimal digits, any other type leaves KeyVal as it came. True (-1) when
    // the value was read; false (0) with KeyVal empty when the key or the value
    // is missing, refused or too large. Throws EmptyValueError for a value that
    // holds no bytes at all.
    Status GetKeyValue(
        const RegistryKey &KeyRoot, const std::string &KeyName, const std::string &SubKeyRef, std::string &KeyVal);

private:
    // The steps of StartSysInfo before the message: false when the viewer is not to be found.
    bool LaunchViewer();

    Registry &m_registry;
    ProgramLauncher &m_launcher;
    DirectorySearch &m_search;
    MessageBox &m_messageBox;
};

} // namespace tessarin
