#pragma once

#include "Registry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessarin {

// An in-memory registry with per-key access rights, recording what its
// callers asked for, so tests can also see that every handle was closed.
class FakeRegistry final : public Registry {
public:
    struct Value {
        std::uint32_t type = kRegSz;
        std::vector<std::uint8_t> data;
    };

    // A string value's bytes, with or without its terminating NUL.
    static Value String(const std::string &text, bool withNul = true);
    static Value Dword(std::uint32_t value);
    static Value Raw(std::uint32_t type, std::vector<std::uint8_t> data);

    // Adds the key (under root) if needed and sets one of its values.
    void SetValue(RegistryKey root, const std::string &key, const std::string &name, Value value);
    // Adds an empty key, or changes the rights of one, which a caller may ask for
    // without being refused (all rights unless set).
    void SetKey(RegistryKey root, const std::string &key, std::uint32_t grantedRights = 0xFFFFFFFF);

    RegistryResult OpenKey(
        RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key) override;
    RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
        std::span<std::uint8_t> buffer, std::uint32_t &size) override;
    RegistryResult CloseKey(RegistryKey key) override;

    // The access masks of every open, in order.
    const std::vector<std::uint32_t> &OpenMasks() const { return m_openMasks; }
    // The handles passed to CloseKey, in order (0 included).
    const std::vector<RegistryKey> &ClosedHandles() const { return m_closed; }
    // Handles opened and not yet closed.
    std::size_t OpenHandles() const { return m_open.size(); }

private:
    struct Key {
        std::uint32_t grantedRights = 0xFFFFFFFF;
        std::map<std::string, Value> values; // by upper-cased name
    };

    static std::string Fold(RegistryKey root, const std::string &path);

    std::map<std::string, Key> m_keys; // by root and upper-cased path
    std::map<RegistryKey, std::string> m_open; // handle -> key
    RegistryKey m_nextHandle = 0x1000;
    std::vector<std::uint32_t> m_openMasks;
    std::vector<RegistryKey> m_closed;
};

} // namespace tessarin
