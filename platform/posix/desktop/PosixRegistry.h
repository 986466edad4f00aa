#pragma once

#include "Registry.h"

#include <map>
#include <string>
#include <vector>

namespace tessarin::posix {

// The registry on this system: a read-only store that answers the two lookups
// of the About window. Under HKEY_LOCAL_MACHINE the key
// "SOFTWARE\Microsoft\Shared Tools\MSINFO" holds "PATH", the full path of the
// first system-information viewer of a short list found on the search path,
// and has no such value when none is installed; nothing else holds values.
// Being read-only, it refuses every open that asks for a right to change it.
class PosixRegistry final : public Registry {
public:
    // The viewers tried, most specific first.
    static std::vector<std::string> DefaultViewers();

    // searchPath is read like PATH; the viewer is looked for at each query.
    explicit PosixRegistry(
        std::string searchPath = EnvironmentPath(), std::vector<std::string> viewers = DefaultViewers());

    RegistryResult OpenKey(
        RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key) override;
    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
        std::span<std::uint8_t> buffer, std::uint32_t &size) override;
    RegistryResult CloseKey(RegistryKey key) override;

private:
    static std::string EnvironmentPath();

    std::string m_searchPath;
    std::vector<std::string> m_viewers;
    std::map<RegistryKey, std::string> m_open; // handle -> key path as opened
    RegistryKey m_nextHandle = 0x100;
};

} // namespace tessarin::posix
