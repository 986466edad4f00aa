#pragma once

#include "Registry.h"
#include "WindowsApi.h"

#include <map>

namespace tessarin::win32 {

// The system's registry through its wide-character functions, with key and
// value names and string values in the ANSI code page, as the ANSI functions
// give them: a string value's size counts its ANSI bytes. Handles are small
// numbers of our own, each standing for one open key.
class Win32Registry final : public Registry {
public:
    Win32Registry() = default;
    ~Win32Registry() override;
    Win32Registry(const Win32Registry &) = delete;
    Win32Registry &operator=(const Win32Registry &) = delete;

    RegistryResult OpenKey(
        RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key) override;
    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
        std::span<std::uint8_t> buffer, std::uint32_t &size) override;
    RegistryResult CloseKey(RegistryKey key) override;

private:
    // The system's key for a handle (a root or one of ours); nullptr when unknown.
    HKEY systemKey(RegistryKey key) const;

    std::map<RegistryKey, HKEY> m_open;
    RegistryKey m_nextHandle = 0x100;
};

} // namespace tessarin::win32
