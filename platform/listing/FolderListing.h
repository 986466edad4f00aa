#pragma once

#include "GrowingArray.h"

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
// left out), with a hash index for exact lookups. Names are held in one
// buffer so that a folder costs little more than the bytes of its names.
class FolderListing {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Room for this many names of this many bytes in all, so that a listing
    // like the one before takes its memory at once rather than doubling to it.
    void Reserve(std::size_t names, std::size_t bytes);
    // link: a Folder reached through a symbolic link.
    void Add(std::string_view name, ListedType type, bool link = false);
    std::size_t NameBytes() const noexcept { return m_names.size(); }
    // Builds the index; call once after the last Add and before Find.
    void Seal();

    std::size_t Size() const noexcept { return m_entries.size(); }
    // The position of the entry with exactly these bytes, or npos.
    std::size_t Find(std::string_view name) const;
    std::string_view Name(std::size_t i) const;
    ListedType Type(std::size_t i) const { return m_entries[i].type; }
    void SetType(std::size_t i, ListedType type) { m_entries[i].type = type; }
    bool Link(std::size_t i) const { return m_entries[i].link; }
    // The position of an entry whose name equals this one but for letter case,
    // or npos. Only a failed probe asks, so its index is built on first use.
    std::size_t FindIgnoringCase(std::string_view name) const;

private:
    // Eight bytes an entry and two a slot for the usual folder: the listings
    // held stay small, and so does the memory a run touches anew.
    struct Entry {
        std::uint32_t offset;
        std::uint16_t length; // a name is at most 255 bytes on POSIX, 255 UTF-16 units on Windows
        ListedType type;
        bool link;
    };
    template <typename Slot> void fillSlots(std::vector<Slot> &slots);
    template <typename Slot> std::size_t findIn(const std::vector<Slot> &slots, std::string_view name) const;

    // Grown with realloc: a big listing grows in place instead of being copied.
    GrowingArray<char> m_names;
    GrowingArray<Entry> m_entries;
    // Open addressing: 0 empty, else entry index + 1; the narrow slots while
    // every index fits them, the wide ones past that.
    std::vector<std::uint16_t> m_narrowSlots;
    std::vector<std::uint32_t> m_wideSlots;
    mutable std::unordered_map<std::u32string, std::uint32_t> m_folded;
};

} // namespace tessarin
