/*
 * Holds a folder's names in one buffer, with a hash table over them for exact lookups and a
 * second, case-folded index made on demand. Both refer to entries by position, so names must all
 * be added before either is built.
 */
#include "posix/FolderListing.h"

#include "CharText.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <stdexcept>

namespace tessarin {

void FolderListing::Add(std::string_view name, ListedType type)
{
    // Name ends and slot values are 32 bits wide; past these limits they would wrap.
    if (m_names.size() + name.size() > UINT32_MAX || m_ends.size() >= UINT32_MAX / 2)
        throw std::length_error("folder listing too large to hold");
    std::copy(name.begin(), name.end(), m_names.grow(name.size()));
    m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
    m_types.push_back(type);
}

void FolderListing::Seal()
{
    m_names.shrink_to_fit();
    m_ends.shrink_to_fit();
    m_types.shrink_to_fit();
    // At most half full, so probing stays short.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(8, Size() * 2));
    // For 5 names the capacity is 16 and the mask 15; the empty slots left over are what ends the
    // search for a missing name.
    m_slots.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < Size(); ++i) {
        std::size_t slot = std::hash<std::string_view> {}(Name(i)) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::size_t FolderListing::Find(std::string_view name) const
{
    if (m_slots.empty())
        return npos;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = std::hash<std::string_view> {}(name)&mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t i = m_slots[slot] - 1;
        if (Name(i) == name)
            return i;
    }
    return npos;
}

std::string_view FolderListing::Name(std::size_t i) const
{
    // With "ab" and "cde" the ends are 2 and 5, so name 1 starts at 2 and is 3 long.
    const std::uint32_t begin = i == 0 ? 0 : m_ends[i - 1];
    return { m_names.data() + begin, m_ends[i] - begin };
}

std::size_t FolderListing::FindIgnoringCase(std::string_view name) const
{
    // emplace keeps the first entry, so among names differing only in case the earliest listed
    // wins.
    if (m_folded.empty()) {
        for (std::size_t i = 0; i < Size(); ++i)
            m_folded.emplace(FoldCase(Name(i)), static_cast<std::uint32_t>(i));
    }
    const auto found = m_folded.find(FoldCase(name));
    return found == m_folded.end() ? npos : found->second;
}

} // namespace tessarin
