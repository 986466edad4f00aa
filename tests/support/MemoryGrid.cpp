/*
 * Stores what is written at a current row and column, as the engine moves them, and throws when a
 * call breaks the grid's rules, so that a wrong order of calls fails the test.
 */
#include "MemoryGrid.h"

#include <stdexcept>

namespace tessarin::test {

// Row 0 and one empty row.
MemoryGrid::MemoryGrid()
    : m_rows(2)
{
}

void MemoryGrid::SetRows(std::int64_t rows)
{
    if (rows < 1)
        throw std::out_of_range("row count below 1");
    // The current row is not moved; if it was cut off, the next cell write throws.
    m_rows.resize(static_cast<std::size_t>(rows));
}

void MemoryGrid::SetRow(std::int64_t row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("row out of range");
    m_row = row;
}

void MemoryGrid::SetCol(std::int32_t col)
{
    if (col < 0 || col > 1)
        throw std::out_of_range("column out of range");
    m_col = col;
}

void MemoryGrid::SetRowHeight(std::int64_t row, std::int32_t twips)
{
    m_rows.at(static_cast<std::size_t>(row)).height = twips;
}

std::int32_t MemoryGrid::colWidth(std::int32_t col) const
{
    const auto it = m_colWidths.find(col);
    // -1 means the width was never set.
    return it == m_colWidths.end() ? -1 : it->second;
}

MemoryGrid::Cell &MemoryGrid::current()
{
    // A negative count means no limit. With 2, two writes pass and every later one throws until a
    // new count is set.
    if (m_writesLeft == 0)
        throw std::runtime_error("grid failure");
    if (m_writesLeft > 0)
        --m_writesLeft;
    return m_rows.at(static_cast<std::size_t>(m_row)).cells[m_col];
}

void MemoryGrid::SetRowReason(std::int64_t row, const FailureReason &reason)
{
    // Given while the row's text is written, before its status cell.
    if (row != m_row || m_rows.at(static_cast<std::size_t>(row)).cells[1].text != "")
        throw std::logic_error("reason given outside its row");
    m_rows.at(static_cast<std::size_t>(row)).reason = reason;
}

void MemoryGrid::NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names)
{
    Row &shown = m_rows.at(static_cast<std::size_t>(row));
    if (shown.cells[0].text != rowText)
        throw std::logic_error("unlisted names told for another row");
    // Appended, so names told in several calls add up.
    shown.unlisted.insert(shown.unlisted.end(), names.begin(), names.end());
}

} // namespace tessarin::test
