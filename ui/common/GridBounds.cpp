/*
 * Range checks that throw before a bad number reaches a grid, with the offending value in the
 * message.
 */
#include "GridBounds.h"

#include "CheckError.h"

#include <string>

namespace tessarin {

// Takes 64 bits so the check comes before the narrowing: 4294967296 cut to 32 bits would pass as
// row 0. With 5 rows, 4 passes and 5 throws.
int CheckedGridRow(std::int64_t row, int rows)
{
    if (row < 0 || row >= rows)
        throw InvalidArgumentError("grid row " + std::to_string(row) + " is outside the grid");
    return int(row);
}

int CheckedGridCol(std::int32_t col, int cols)
{
    if (col < 0 || col >= cols)
        throw InvalidArgumentError("grid column " + std::to_string(col) + " is outside the grid");
    return col;
}

int CheckedRowCount(std::int64_t rows, std::int64_t maxRows)
{
    if (rows < 1)
        throw InvalidArgumentError("grid row count " + std::to_string(rows) + " leaves no header row");
    if (rows > maxRows)
        throw OverflowError("grid row count " + std::to_string(rows) + " is too large");
    // Lossless only while maxRows itself fits an int.
    return int(rows);
}

std::int32_t CheckedRowHeight(std::int32_t twips)
{
    // Zero is accepted.
    if (twips < 0)
        throw InvalidArgumentError("row height " + std::to_string(twips) + " is negative");
    return twips;
}

std::int32_t CheckedColWidth(std::int32_t twips)
{
    if (twips < 0)
        throw InvalidArgumentError("column width " + std::to_string(twips) + " is negative");
    return twips;
}

} // namespace tessarin
