/*
 * Keeps keys in one map under a folded name and open handles in another that points back to those
 * names. Tests fill it with SetKey and SetValue; the code under test then goes through OpenKey,
 * QueryValue and CloseKey, which answer with error codes and record the masks and handles they
 * were given.
 */
#include "FakeRegistry.h"

#include <algorithm>

namespace tessarin {

namespace {
std::string upper(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
} // namespace

FakeRegistry::Value FakeRegistry::String(const std::string &text, bool withNul)
{
    Value value { kRegSz, std::vector<std::uint8_t>(text.begin(), text.end()) };
    if (withNul)
        value.data.push_back(0);
    return value;
}

FakeRegistry::Value FakeRegistry::Dword(std::uint32_t number)
{
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    Value value { kRegDword, {} };
    for (int i = 0; i < 4; ++i)
        value.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    return value;
}

FakeRegistry::Value FakeRegistry::Raw(std::uint32_t type, std::vector<std::uint8_t> data)
{
    return Value { type, std::move(data) };
}

// The root's number leads the name, so equal paths under two roots stay apart, and case is folded
// for ASCII letters only.
std::string FakeRegistry::Fold(RegistryKey root, const std::string &path)
{
    return std::to_string(root) + ':' + upper(path);
}

void FakeRegistry::SetValue(RegistryKey root, const std::string &key, const std::string &name, Value value)
{
    m_keys[Fold(root, key)].values[upper(name)] = std::move(value);
}

void FakeRegistry::SetKey(RegistryKey root, const std::string &key, std::uint32_t grantedRights)
{
    m_keys[Fold(root, key)].grantedRights = grantedRights;
}

RegistryResult FakeRegistry::OpenKey(
    RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key)
{
    // Recorded before any check, so refused and failed opens show up as well.
    m_openMasks.push_back(access);
    key = 0;
    const auto found = m_keys.find(Fold(root, subKey));
    if (found == m_keys.end())
        return kErrorFileNotFound;
    // Any requested bit that was not granted refuses the open: asking 0x3 of a key granting 0x1
    // leaves 0x2.
    if ((access & ~found->second.grantedRights) != 0)
        return kErrorAccessDenied;
    key = m_nextHandle++;
    m_open.emplace(key, found->first);
    return kErrorSuccess;
}

RegistryResult FakeRegistry::QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
    std::span<std::uint8_t> buffer, std::uint32_t &size)
{
    const auto open = m_open.find(key);
    if (open == m_open.end())
        return kErrorInvalidHandle;
    const Key &stored = m_keys.at(open->second);
    const auto value = stored.values.find(upper(valueName));
    if (value == stored.values.end())
        return kErrorFileNotFound;
    // Type and size are set before the room is checked, so a caller whose buffer is too small
    // learns the size it needs.
    type = value->second.type;
    size = static_cast<std::uint32_t>(value->second.data.size());
    if (value->second.data.size() > buffer.size())
        return kErrorMoreData;
    std::copy(value->second.data.begin(), value->second.data.end(), buffer.begin());
    return kErrorSuccess;
}

RegistryResult FakeRegistry::CloseKey(RegistryKey key)
{
    m_closed.push_back(key);
    return m_open.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

} // namespace tessarin
