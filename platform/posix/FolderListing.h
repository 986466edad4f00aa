#pragma once

#include "posix/GrowingArray.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

// What a listing says an entry is. Unresolved: a link or an entry of unknown
// type that no stat call has settled yet; its answer has to be asked live.
enum class ListedType : std::uint8_t { RegularFile, Folder, Other, Unresolved };

// The names of one folder in the order the listing gave them ("." and ".."
// left out), with a hash index for exact lookups. Names are held end to end
// in one buffer, each found by where it ends, so that a folder costs little
// more than the bytes of its names.
class FolderListing {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void Add(std::string_view name, ListedType type);
    // Builds the index; call once after the last Add and before Find.
    void Seal();

    std::size_t Size() const noexcept { return m_ends.size(); }
    // The position of the entry with exactly these bytes, or npos.
    std::size_t Find(std::string_view name) const;
    std::string_view Name(std::size_t i) const;
    ListedType Type(std::size_t i) const { return m_types[i]; }
    void SetType(std::size_t i, ListedType type) { m_types[i] = type; }
    // The position of an entry whose name equals this one but for letter case,
    // or npos. Only a failed probe asks, so its index is built on first use.
    std::size_t FindIgnoringCase(std::string_view name) const;

private:
    GrowingArray<char> m_names;
    GrowingArray<std::uint32_t> m_ends; // where each name ends in m_names
    GrowingArray<ListedType> m_types;
    std::vector<std::uint32_t> m_slots; // open addressing: 0 empty, else entry index + 1
    mutable std::unordered_map<std::u32string, std::uint32_t> m_folded;
};

} // namespace tessarin
