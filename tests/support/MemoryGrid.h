#pragma once

#include "ResultGrid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::test {

// The grid in memory, for looking at what the engine wrote.
class MemoryGrid final : public ResultGrid {
public:
    static constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu; // "never set"

    struct Cell {
        std::string text;
        std::uint32_t background = kDefaultColour;
    };
    struct Row {
        Cell cells[2];
        std::int32_t height = 0;
        std::optional<FailureReason> reason;
        std::vector<std::string> unlisted; // told after the row, once its folder is left
    };

    MemoryGrid();

    std::int64_t Rows() const override { return static_cast<std::int64_t>(m_rows.size()); }
    void SetRows(std::int64_t rows) override;
    void SetRow(std::int64_t row) override;
    void SetCol(std::int32_t col) override;
    void SetRowHeight(std::int64_t row, std::int32_t twips) override;
    void SetColWidth(std::int32_t col, std::int32_t twips) override { m_colWidths[col] = twips; }
    void SetText(const std::string &text) override { current().text = text; }
    void SetCellBackColor(std::uint32_t colour) override { current().background = colour; }
    void SetRowReason(std::int64_t row, const FailureReason &reason) override;
    void NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names) override;

    const Row &row(std::int64_t index) const { return m_rows.at(static_cast<std::size_t>(index)); }
    std::int64_t currentRow() const { return m_row; }
    std::int32_t currentCol() const { return m_col; }
    std::int32_t colWidth(std::int32_t col) const;

    // Cell writes fail with a runtime error once this many cell writes succeeded.
    void failAfterCellWrites(int count) { m_writesLeft = count; }

private:
    Cell &current();

    std::vector<Row> m_rows;
    std::int64_t m_row = 0;
    std::int32_t m_col = 0;
    std::map<std::int32_t, std::int32_t> m_colWidths;
    int m_writesLeft = -1;
};

} // namespace tessarin::test
