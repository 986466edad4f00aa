#include "GridCells.h"

#include "CheckError.h"
#include "Translate.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tessarin {

namespace {

// Palette indexes 1..254 name m_palette's entries.
constexpr std::size_t kPaletteSize = 254;

} // namespace

GridCells::GridCells(int cols, std::int32_t defaultRowHeight)
    : m_cols(cols)
    , m_defaultRowHeight(defaultRowHeight)
{
}

void GridCells::Resize(int rows)
{
    if (rows == m_rows)
        return;
    const std::size_t cells = cellIndex(rows, 0);
    if (rows > m_rows) {
        // Mostly one row at a time, as the ledger adds each result.
        if (rows == m_rows + 1) {
            for (int col = 0; col < m_cols; ++col) {
                m_textStarts.push_back(kNoText);
                m_colourIndexes.push_back(kDefaultColourIndex);
            }
        } else {
            m_textStarts.resize(cells, kNoText);
            m_colourIndexes.resize(cells, kDefaultColourIndex);
        }
        m_rows = rows;
        return;
    }
    // When most of the grid goes (each run starts from the header), moving
    // what stays costs less than counting what went.
    const bool fewKept = cells < m_textStarts.size() - cells;
    if (!fewKept) {
        // A dropped text shared with the row above it is still held there.
        for (std::size_t cell = cells; cell < m_textStarts.size(); ++cell) {
            const std::uint32_t start = m_textStarts[cell];
            if (start != kNoText && (cell < std::size_t(m_cols) || m_textStarts[cell - std::size_t(m_cols)] != start))
                m_dead += heldSize(textAt(start));
        }
    }
    m_textStarts.resize(cells);
    m_colourIndexes.resize(cells);
    std::erase_if(m_rareColours, [cells](const auto &entry) { return entry.first >= cells; });
    m_otherHeights.erase(m_otherHeights.lower_bound(rows), m_otherHeights.end());
    m_rows = rows;
    if (fewKept)
        compact();
    else
        compactIfWasteful();
}

std::string_view GridCells::Text(int row, int col) const
{
    const std::uint32_t start = m_textStarts[cellIndex(row, col)];
    return start == kNoText ? std::string_view() : textAt(start);
}

void GridCells::SetText(int row, int col, std::string_view text)
{
    const std::size_t cell = cellIndex(row, col);
    const std::uint32_t was = m_textStarts[cell];
    if (was == kNoText ? text.empty() : textAt(was) == text)
        return;
    std::uint32_t start = kNoText;
    if (!text.empty()) {
        // Short texts such as a status word repeat down a column; paths
        // seldom do, and comparing them would cost every row.
        const std::uint32_t above
            = row > 0 && text.size() <= kSharedTextMax ? m_textStarts[cell - std::size_t(m_cols)] : kNoText;
        if (above != kNoText && textAt(above) == text)
            start = above;
        else
            start = append(text); // may compact, which moves every text
    }
    if (was == kNoText) {
        m_textStarts[cell] = start;
        return;
    }
    const std::uint32_t old = m_textStarts[cell];
    if (ownsText(cell, row))
        m_dead += heldSize(textAt(old));
    m_textStarts[cell] = start;
    compactIfWasteful();
}

std::uint32_t GridCells::BackColour(int row, int col) const
{
    const std::size_t cell = cellIndex(row, col);
    const std::uint8_t index = m_colourIndexes[cell];
    if (index == kDefaultColourIndex)
        return kDefaultColour;
    if (index == kRareColourIndex)
        return m_rareColours.at(cell);
    return m_palette[index - 1u];
}

void GridCells::SetBackColour(int row, int col, std::uint32_t colour)
{
    const std::size_t cell = cellIndex(row, col);
    std::uint8_t index = kDefaultColourIndex;
    if (colour == m_lastColour) {
        index = m_lastColourIndex;
    } else if (colour != kDefaultColour) {
        const auto found = std::find(m_palette.begin(), m_palette.end(), colour);
        if (found != m_palette.end()) {
            index = std::uint8_t(found - m_palette.begin() + 1);
        } else if (m_palette.size() < kPaletteSize) {
            m_palette.push_back(colour);
            index = std::uint8_t(m_palette.size());
        } else {
            index = kRareColourIndex;
        }
    }
    if (index != kRareColourIndex) {
        m_lastColour = colour;
        m_lastColourIndex = index;
    }
    if (index == kRareColourIndex)
        m_rareColours[cell] = colour;
    else if (m_colourIndexes[cell] == kRareColourIndex)
        m_rareColours.erase(cell);
    m_colourIndexes[cell] = index;
}

std::int32_t GridCells::RowHeight(int row) const
{
    const auto found = m_otherHeights.find(row);
    return found == m_otherHeights.end() ? m_defaultRowHeight : found->second;
}

void GridCells::setOtherHeight(int row, std::int32_t twips)
{
    if (twips == m_defaultRowHeight)
        m_otherHeights.erase(row);
    else
        m_otherHeights[row] = twips;
}

std::string_view GridCells::longTextIn(const char *at)
{
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        length |= std::size_t(byte & 0x7Fu) << shift;
        if ((byte & 0x80u) == 0)
            break;
    }
    return { at, length };
}

std::size_t GridCells::heldSize(std::string_view text)
{
    std::size_t prefix = 1;
    for (std::size_t rest = text.size() >> 7; rest != 0; rest >>= 7)
        ++prefix;
    return prefix + text.size();
}

std::uint32_t GridCells::append(std::string_view text)
{
    // The common case, a short text that fits in the block being filled.
    const std::uint64_t within = m_end % kBlockSize;
    const std::size_t held = 1 + text.size();
    if (text.size() < 0x80u && within != 0 && within + held <= kBlockSize && m_end + held < kNoText) {
        char *at = m_blocks.back().get() + within;
        *at = static_cast<char>(text.size());
        std::memcpy(at + 1, text.data(), text.size());
        const auto start = std::uint32_t(m_end);
        m_end += held;
        m_held += held;
        return start;
    }
    const std::size_t size = heldSize(text);
    const auto placed = [this, size] {
        std::uint64_t start = m_end;
        const std::uint64_t within = start % kBlockSize;
        if (within != 0 && (size > kBlockSize || within + size > kBlockSize))
            start += kBlockSize - within;
        return start;
    };
    std::uint64_t start = placed();
    std::string kept; // the text may be one of the grid's own, which compaction moves
    if (start + size >= kNoText && m_dead > 0) {
        kept = text;
        text = kept;
        compact();
        start = placed();
    }
    if (start + size >= kNoText)
        throw OverflowError(Translate("the results' texts would pass 4 GiB, more than the window can hold"));

    if (start % kBlockSize == 0) {
        // Every block below start exists; this text begins a new one.
        const std::size_t spans = (size + kBlockSize - 1) / kBlockSize;
        if (spans == 1 && !m_spareBlocks.empty()) {
            m_blocks.push_back(std::move(m_spareBlocks.back()));
            m_spareBlocks.pop_back();
        } else {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(spans * kBlockSize));
        }
        for (std::size_t i = 1; i < spans; ++i)
            m_blocks.emplace_back();
    }
    char *at = m_blocks[start / kBlockSize].get() + start % kBlockSize;
    for (std::size_t rest = text.size();; rest >>= 7) {
        const bool more = rest > 0x7F;
        *at++ = static_cast<char>((rest & 0x7Fu) | (more ? 0x80u : 0u));
        if (!more)
            break;
    }
    std::memcpy(at, text.data(), text.size());
    m_end = start + size;
    if (size > kBlockSize) // the rest of its block is its own
        m_end += (kBlockSize - m_end % kBlockSize) % kBlockSize;
    m_held += size;
    return std::uint32_t(start);
}

bool GridCells::ownsText(std::size_t cell, int row) const
{
    const auto cols = std::size_t(m_cols);
    const std::uint32_t start = m_textStarts[cell];
    if (row > 0 && m_textStarts[cell - cols] == start)
        return false;
    return !(row + 1 < m_rows && m_textStarts[cell + cols] == start);
}

void GridCells::compactIfWasteful()
{
    // Each compaction is paid for by as many dropped or overwritten bytes as
    // it keeps, so filling and refilling the grid stays linear.
    if (m_dead > kBlockSize && m_dead * 2 > m_held)
        compact();
}

void GridCells::compact()
{
    Blocks blocks;
    blocks.swap(m_blocks);
    m_end = 0;
    m_held = 0;
    m_dead = 0;
    // Texts shared down a column stay shared: the row above's old start
    // and where its text went.
    std::vector<std::uint32_t> aboveOld(std::size_t(m_cols), kNoText);
    std::vector<std::uint32_t> aboveNew(std::size_t(m_cols), kNoText);
    std::size_t col = 0;
    for (std::uint32_t &start : m_textStarts) {
        const std::uint32_t old = start;
        if (old != kNoText) {
            if (old == aboveOld[col]) {
                start = aboveNew[col];
            } else {
                start = append(textIn(blocks, old));
            }
        }
        aboveOld[col] = old;
        aboveNew[col] = start;
        if (++col == std::size_t(m_cols))
            col = 0;
    }
    // The standard blocks are kept for the texts to come; one of a long text,
    // followed by the empty numbers it spans, goes.
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const bool standard = blocks[b] && (b + 1 == blocks.size() || blocks[b + 1]);
        if (standard)
            m_spareBlocks.push_back(std::move(blocks[b]));
    }
}

} // namespace tessarin
