#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

// The texts, colours and heights of a grid's cells, held compactly: a check
// fills tens of thousands of rows of a short path and "OK", and a string and a
// colour word per cell cost the window more than the rest of its memory.
// Texts live end to end in blocks that never move (no copy and no doubled
// peak as the grid grows); a cell holds where its text starts, and a short
// text equal to the one above it in its column is held once. Colours are indexes
// into the few the grid uses; heights are kept only where they differ from
// the default. Rows are row-major; callers keep indexes in range. Dropped
// rows keep their room for the next run, as each run refills the grid.
class GridCells {
public:
    // No colour value has bits above 0x00FFFFFF, so this one marks "default".
    static constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu;

    GridCells(int cols, std::int32_t defaultRowHeight);

    int Rows() const noexcept { return m_rows; }
    int Cols() const noexcept { return m_cols; }
    // Fewer rows drop them from the end; new rows start empty with the
    // default colour and height.
    void Resize(int rows);

    std::string_view Text(int row, int col) const;
    // Throws OverflowError when the grid's texts would pass 4 GiB.
    void SetText(int row, int col, std::string_view text);
    // The colour value, or kDefaultColour.
    std::uint32_t BackColour(int row, int col) const;
    void SetBackColour(int row, int col, std::uint32_t colour);
    std::int32_t RowHeight(int row) const;
    void SetRowHeight(int row, std::int32_t twips)
    {
        // Every result row is set to the default height, which costs nothing.
        if (twips != m_defaultRowHeight || !m_otherHeights.empty())
            setOtherHeight(row, twips);
    }
    // Rows whose height is not the default, by row.
    const std::map<int, std::int32_t> &OtherHeights() const noexcept { return m_otherHeights; }

private:
    static constexpr std::uint32_t kNoText = 0xFFFFFFFFu;
    // The longest text shared with an equal one above it.
    static constexpr std::size_t kSharedTextMax = 8;
    static constexpr std::uint8_t kDefaultColourIndex = 0;
    // Palette index of a colour kept in m_rareColours: more than 254 colours.
    static constexpr std::uint8_t kRareColourIndex = 255;

    std::size_t cellIndex(int row, int col) const noexcept
    {
        return std::size_t(row) * std::size_t(m_cols) + std::size_t(col);
    }
    using Blocks = std::vector<std::unique_ptr<char[]>>;
    // The text held at offset.
    static std::string_view textIn(const Blocks &blocks, std::uint32_t offset)
    {
        const char *at = blocks[offset / kBlockSize].get() + offset % kBlockSize;
        const auto first = static_cast<unsigned char>(*at);
        if (first < 0x80u)
            return { at + 1, first };
        return longTextIn(at);
    }
    static std::string_view longTextIn(const char *at);
    std::string_view textAt(std::uint32_t offset) const { return textIn(m_blocks, offset); }
    std::uint32_t append(std::string_view text);
    // The bytes held for a text; nothing for the empty one.
    static std::size_t heldSize(std::string_view text);
    // True when the cell's text bytes are held for it alone: no row beside
    // it in its column shares them.
    bool ownsText(std::size_t cell, int row) const;
    void setOtherHeight(int row, std::int32_t twips);
    void compactIfWasteful();
    void compact();

    int m_cols;
    int m_rows = 0;
    std::int32_t m_defaultRowHeight;
    std::vector<std::uint32_t> m_textStarts; // per cell: an offset into the blocks, or kNoText
    std::vector<std::uint8_t> m_colourIndexes; // per cell: 0 default, else m_palette[index - 1]
    std::vector<std::uint32_t> m_palette;
    std::uint32_t m_lastColour = kDefaultColour; // and its index: rows mostly repeat a colour
    std::uint8_t m_lastColourIndex = kDefaultColourIndex;
    std::unordered_map<std::size_t, std::uint32_t> m_rareColours; // by cell
    std::map<int, std::int32_t> m_otherHeights;

    // Texts as a length (a varint) and its bytes. Block b covers offsets from
    // b * kBlockSize; a text never crosses into the next block, and one
    // longer than a block has a block of its own, the numbers it spans left
    // empty.
    static constexpr std::size_t kBlockSize = std::size_t(1) << 16;
    Blocks m_blocks;
    Blocks m_spareBlocks; // of the standard size, freed by compaction
    std::uint64_t m_end = 0; // the next free offset
    std::uint64_t m_held = 0; // bytes written since the last compaction
    std::uint64_t m_dead = 0; // of those, bytes no cell holds any more
};

} // namespace tessarin
