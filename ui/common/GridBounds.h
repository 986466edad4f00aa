#pragma once

#include <cstdint>

namespace tessarin {

// What a result grid answers to a row, column, count or size it cannot
// take, alike in both toolkits: InvalidArgumentError, or OverflowError for a
// row count past maxRows. Each returns the value it was given.
int CheckedGridRow(std::int64_t row, int rows);
int CheckedGridCol(std::int32_t col, int cols);
// A grid keeps at least its header row.
int CheckedRowCount(std::int64_t rows, std::int64_t maxRows);
std::int32_t CheckedRowHeight(std::int32_t twips);
std::int32_t CheckedColWidth(std::int32_t twips);

} // namespace tessarin
