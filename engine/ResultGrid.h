#pragma once

#include "FailureReason.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

// The grid the results are written to: exactly the operations the ledger and
// the window's load handler need. Texts are in the locale's character set;
// colours are 0x00BBGGRR; sizes are in twips. Row 0 is the header row.
class ResultGrid
{
public:
    virtual ~ResultGrid() = default;

    virtual std::int64_t Rows() const = 0;
    // A smaller count removes rows from the end, a larger one appends empty rows.
    virtual void SetRows(std::int64_t rows) = 0;
    virtual void SetRow(std::int64_t row) = 0;
    virtual void SetCol(std::int32_t col) = 0;
    virtual void SetRowHeight(std::int64_t row, std::int32_t twips) = 0;
    virtual void SetColWidth(std::int32_t col, std::int32_t twips) = 0;
    // The text of the current cell.
    virtual void SetText(const std::string &text) = 0;
    // The background colour of the current cell only.
    virtual void SetCellBackColor(std::uint32_t colour) = 0;

    // Beside the cells, for grids that show more than the two columns: why an
    // ERROR row failed, given after its text and before its status cell.
    virtual void SetRowReason(std::int64_t row, const FailureReason &reason)
    {
        (void)row;
        (void)reason;
    }
    // The files of a counted folder that no file line of the manifest listed,
    // told once the reader leaves the folder; row and rowText are the count's row.
    virtual void NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names)
    {
        (void)row;
        (void)rowText;
        (void)names;
    }
};

} // namespace tessarin
