/*
 * Packs a folder's names end to end in one byte buffer, keeps a small record of offset, length and
 * type for each, and finds them by hash. Names go in through Add, then Seal builds one of two slot
 * tables, chosen by entry count, and Find probes whichever is filled. An entry added after Seal is
 * missing from that table. The lookup that ignores case uses a separate map, filled at its first
 * call.
 */
#include "FolderListing.h"

#include "CharText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace tessarin {

namespace {

// A hash of a name for the slots, cheaper than the library's on the short
// names of a folder: eight bytes a step, each step mixed by a multiplication.
std::size_t hashName(std::string_view name) noexcept
{
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = name.size() * kMix;
    const char *p = name.data();
    std::size_t left = name.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kMix;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; k < left; ++k)
        tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    h = (h ^ tail) * kMix;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

} // namespace

void FolderListing::Reserve(std::size_t names, std::size_t bytes)
{
    m_entries.reserve(names);
    m_names.reserve(bytes);
}

void FolderListing::Add(std::string_view name, ListedType type, bool link)
{
    // Checked before anything is stored, so a refused name leaves the listing as it was.
    if (m_names.size() + name.size() > UINT32_MAX || m_entries.size() >= UINT32_MAX / 2 || name.size() > UINT16_MAX)
        throw std::length_error("folder listing too large to hold");
    // Recorded before the bytes are appended, as the offset is the buffer's present size: "ab"
    // then "cde" get 0 and 2.
    m_entries.push_back(
        { static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint16_t>(name.size()), type, link });
    std::copy(name.begin(), name.end(), m_names.grow(name.size()));
}

template <typename Slot> void FolderListing::fillSlots(std::vector<Slot> &slots)
{
    // At most half full, so probing stays short.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(8, m_entries.size() * 2));
    slots.assign(capacity, 0);
    // A power of two lets the mask replace a modulo: 5 names give 16 slots and mask 15.
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t slot = hashName(Name(i)) & mask;
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = static_cast<Slot>(i + 1);
    }
}

void FolderListing::Seal()
{
    m_names.shrink_to_fit();
    m_entries.shrink_to_fit();
    // At most 65534 entries here, so the largest index + 1 still fits 16 bits.
    if (m_entries.size() < UINT16_MAX)
        fillSlots(m_narrowSlots);
    else
        fillSlots(m_wideSlots);
}

template <typename Slot> std::size_t FolderListing::findIn(const std::vector<Slot> &slots, std::string_view name) const
{
    const std::size_t mask = slots.size() - 1;
    // Ends because the table always keeps empty slots.
    for (std::size_t slot = hashName(name) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t i = slots[slot] - 1;
        const Entry &entry = m_entries[i];
        if (entry.length == name.size() && std::memcmp(m_names.data() + entry.offset, name.data(), name.size()) == 0)
            return i;
    }
    return npos;
}

std::size_t FolderListing::Find(std::string_view name) const
{
    if (!m_narrowSlots.empty())
        return findIn(m_narrowSlots, name);
    if (!m_wideSlots.empty())
        return findIn(m_wideSlots, name);
    // Reached only before Seal, since even an empty folder gets 8 slots.
    return npos;
}

std::string_view FolderListing::Name(std::size_t i) const
{
    return { m_names.data() + m_entries[i].offset, m_entries[i].length };
}

std::size_t FolderListing::FindIgnoringCase(std::string_view name) const
{
    if (m_folded.empty()) {
        // emplace keeps the first of names that fold alike: "A" at 0 and "a" at 3 answer 0.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_folded.emplace(FoldCase(Name(i)), static_cast<std::uint32_t>(i));
    }
    const auto found = m_folded.find(FoldCase(name));
    return found == m_folded.end() ? npos : found->second;
}

} // namespace tessarin
