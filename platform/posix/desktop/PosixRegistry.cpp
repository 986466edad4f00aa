#include "PosixRegistry.h"

#include "ExecutableSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessarin::posix {

namespace {

constexpr const char *kViewerKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char *kViewerValue = "PATH";

// Rights that only read: the key rights of KEY_READ, plus what asks for
// nothing more (synchronising, the 32/64-bit view flags, generic read).
constexpr std::uint32_t kReadOnlyRights = kKeyRead | 0x00100000 | 0x0100 | 0x0200 | 0x80000000;

// The store's keys under HKEY_LOCAL_MACHINE: the viewer's key and the keys above it.
constexpr std::array<const char *, 4> kKeys = {
    "SOFTWARE",
    "SOFTWARE\\Microsoft",
    "SOFTWARE\\Microsoft\\Shared Tools",
    kViewerKey,
};

bool equalsIgnoringAsciiCase(const std::string &a, const char *b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool isRoot(RegistryKey key)
{
    return key == kHkeyClassesRoot || key == kHkeyCurrentUser || key == kHkeyLocalMachine || key == kHkeyUsers;
}

} // namespace

std::vector<std::string> PosixRegistry::DefaultViewers()
{
    return { "hardinfo", "kinfocenter", "gnome-system-monitor" };
}

std::string PosixRegistry::EnvironmentPath()
{
    return EnvironmentSearchPath();
}

PosixRegistry::PosixRegistry(std::string searchPath, std::vector<std::string> viewers)
    : m_searchPath(std::move(searchPath))
    , m_viewers(std::move(viewers))
{
}

RegistryResult PosixRegistry::OpenKey(
    RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key)
{
    key = 0;
    if (!isRoot(root))
        return kErrorInvalidHandle;
    if ((access & ~kReadOnlyRights) != 0)
        return kErrorAccessDenied;
    if (root != kHkeyLocalMachine)
        return kErrorFileNotFound;
    const auto known = std::find_if(
        kKeys.begin(), kKeys.end(), [&](const char *path) { return equalsIgnoringAsciiCase(subKey, path); });
    if (known == kKeys.end())
        return kErrorFileNotFound;
    key = m_nextHandle;
    m_nextHandle += 4;
    m_open.emplace(key, *known);
    return kErrorSuccess;
}

RegistryResult PosixRegistry::QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
    std::span<std::uint8_t> buffer, std::uint32_t &size)
{
    const auto open = m_open.find(key);
    if (open == m_open.end())
        return kErrorInvalidHandle;
    if (open->second != kViewerKey || !equalsIgnoringAsciiCase(valueName, kViewerValue))
        return kErrorFileNotFound;
    std::string viewer;
    for (const std::string &name : m_viewers) {
        viewer = FindExecutable(name, m_searchPath);
        if (!viewer.empty())
            break;
    }
    if (viewer.empty())
        return kErrorFileNotFound;
    // A string value is stored with its terminating NUL.
    const std::size_t stored = viewer.size() + 1;
    type = kRegSz;
    size = static_cast<std::uint32_t>(stored);
    if (stored > buffer.size())
        return kErrorMoreData;
    std::copy(viewer.begin(), viewer.end(), buffer.begin());
    buffer[viewer.size()] = 0;
    return kErrorSuccess;
}

RegistryResult PosixRegistry::CloseKey(RegistryKey key)
{
    return m_open.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

} // namespace tessarin::posix
