#include "Win32Registry.h"

#include "WideText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tessarin::win32 {

namespace {

bool isString(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

} // namespace

Win32Registry::~Win32Registry()
{
    for (const auto &[handle, key] : m_open)
        RegCloseKey(key);
}

HKEY Win32Registry::systemKey(RegistryKey key) const
{
    switch (key) {
    case kHkeyClassesRoot:
        return HKEY_CLASSES_ROOT;
    case kHkeyCurrentUser:
        return HKEY_CURRENT_USER;
    case kHkeyLocalMachine:
        return HKEY_LOCAL_MACHINE;
    case kHkeyUsers:
        return HKEY_USERS;
    default:
        break;
    }
    const auto open = m_open.find(key);
    return open == m_open.end() ? nullptr : open->second;
}

RegistryResult Win32Registry::OpenKey(
    RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key)
{
    key = 0;
    HKEY parent = systemKey(root);
    if (parent == nullptr)
        return kErrorInvalidHandle;
    HKEY opened = nullptr;
    const LSTATUS result = RegOpenKeyExW(parent, AnsiToWide(subKey).c_str(), 0, access, &opened);
    if (result != ERROR_SUCCESS)
        return result;
    key = m_nextHandle;
    m_nextHandle += 4;
    m_open.emplace(key, opened);
    return kErrorSuccess;
}

RegistryResult Win32Registry::QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
    std::span<std::uint8_t> buffer, std::uint32_t &size)
{
    HKEY system = systemKey(key);
    if (system == nullptr)
        return kErrorInvalidHandle;
    const std::wstring name = AnsiToWide(valueName);
    // The value is read whole, growing the buffer while it grows under us.
    std::vector<BYTE> data(256);
    DWORD valueType = REG_NONE;
    for (;;) {
        DWORD got = static_cast<DWORD>(data.size());
        const LSTATUS result = RegQueryValueExW(system, name.c_str(), nullptr, &valueType, data.data(), &got);
        if (result == ERROR_MORE_DATA) {
            data.resize(std::max<std::size_t>(got, data.size() * 2));
            continue;
        }
        if (result != ERROR_SUCCESS)
            return result;
        data.resize(got);
        break;
    }
    if (isString(valueType)) {
        // Wide characters to ANSI bytes, a terminating NUL included when stored.
        std::wstring wide(data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(wide.data(), data.data(), wide.size() * sizeof(wchar_t));
        const std::string ansi = WideToAnsi(wide);
        data.assign(ansi.begin(), ansi.end());
    }
    type = valueType;
    size = static_cast<std::uint32_t>(data.size());
    if (data.size() > buffer.size())
        return kErrorMoreData;
    std::copy(data.begin(), data.end(), buffer.begin());
    return kErrorSuccess;
}

RegistryResult Win32Registry::CloseKey(RegistryKey key)
{
    const auto open = m_open.find(key);
    if (open == m_open.end())
        return kErrorInvalidHandle;
    const LSTATUS result = RegCloseKey(open->second);
    m_open.erase(open);
    return result;
}

} // namespace tessarin::win32
