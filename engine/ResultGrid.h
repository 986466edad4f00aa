#pragma once

#include "FailureReason.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// What a result row checked, for grids that hand rows on to other programs,
// which should not have to read it back out of the row's text.
struct RowSubject {
    enum class Check : std::uint8_t {
        File, // a file line of a manifest
        FileCount, // a folder line's file count
        Folder, // a folder's presence
        FolderCount, // a folder's count of folders
        Manifest, // the manifest's own row: it cannot be read, or its reading ended at a line
        ListLine, // a line of a plain list
    };
    Check check = Check::File;
    // Below the root as the engine cuts it ("\" before and between the
    // names, no count suffix); for the manifest's own row, its path as given.
    std::string_view path;
    std::int64_t line = 0; // the manifest's own row: the line its reading ended at; 0 when it could not be read
};

// The grid the results are written to: exactly the operations the ledger and
// the window's load handler need. Texts are in the locale's character set;
// colours are 0x00BBGGRR; sizes are in twips. Row 0 is the header row.
class ResultGrid {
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
    // Beside the cells as well: what the row checked, given after its text.
    virtual void SetRowSubject(std::int64_t row, const RowSubject &subject)
    {
        (void)row;
        (void)subject;
    }
    // One whole result row: rows in all, the row's path cell, then its
    // status cell with its colour; reason, when given, and subject go beside
    // it. The calls a grid of cells takes, one by one in the order it expects
    // them; a grid that only passes rows on takes the row at once.
    virtual void AddResultRow(std::int64_t row, std::int32_t height, const std::string &path,
        const FailureReason *reason, std::uint32_t colour, const std::string &status, const RowSubject &subject)
    {
        SetRows(row + 1);
        SetRow(row);
        SetRowHeight(row, height);
        SetCol(0);
        SetText(path);
        if (reason != nullptr)
            SetRowReason(row, *reason);
        SetRowSubject(row, subject);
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
    // A counted folder whose count found another number of files, once the
    // reader leaves it: row, rowText and subject are the count's row's;
    // unlisted holds the files no file line listed, and is empty when every
    // one was. Tells NoteUnlisted of the names there are.
    virtual void CountedFolderLeft(std::int64_t row, const std::string &rowText, const RowSubject &subject,
        const std::vector<std::string> &unlisted)
    {
        (void)subject;
        if (!unlisted.empty())
            NoteUnlisted(row, rowText, unlisted);
    }
};

} // namespace tessarin
