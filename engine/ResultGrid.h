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
    // One whole result row: rows in all, the row's path cell, then its
    // status cell with its colour; reason, when given, goes beside it. The
    // calls a grid of cells takes, one by one in the order it expects them; a
    // grid that only passes rows on takes the row at once.
    virtual void AddResultRow(std::int64_t row, std::int32_t height, const std::string &path,
        const FailureReason *reason, std::uint32_t colour, const std::string &status)
    {
        SetRows(row + 1);
        SetRow(row);
        SetRowHeight(row, height);
        SetCol(0);
        SetText(path);
        if (reason != nullptr)
            SetRowReason(row, *reason);
        SetCol(1);
        SetCellBackColor(colour);
        SetText(status);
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
