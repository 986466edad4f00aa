#include "GridCells.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessarin {
namespace {

constexpr std::int32_t kDefaultHeight = 270;

// A text of the given length that differs from its neighbours'.
std::string textOf(std::size_t length, int seed)
{
    std::string text(length, 'a');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = char('a' + (seed + int(i) * 7) % 26);
    return text;
}

// Lengths at the edges of the store: the one-byte and two-byte length
// prefixes, a text that fills a block, and ones longer than any block.
class GridCellsLengthTest : public ::testing::TestWithParam<std::size_t> { };

TEST_P(GridCellsLengthTest, TextsReadBackWhereverTheyFall)
{
    const std::size_t length = GetParam();
    GridCells cells(2, kDefaultHeight);
    const int rows = length > 70'000 ? 6 : 600;
    cells.Resize(rows);
    for (int row = 0; row < rows; ++row) {
        cells.SetText(row, 0, textOf(length, row));
        cells.SetText(row, 1, "\\f" + std::to_string(row));
    }
    for (int row = 0; row < rows; ++row) {
        ASSERT_EQ(cells.Text(row, 0), textOf(length, row)) << row;
        ASSERT_EQ(cells.Text(row, 1), "\\f" + std::to_string(row)) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, GridCellsLengthTest,
    ::testing::Values(std::size_t(1), std::size_t(127), std::size_t(128), std::size_t(300), std::size_t(65'533),
        std::size_t(65'536), std::size_t(200'000)));

TEST(GridCellsTest, NewAndRegrownRowsAreEmpty)
{
    GridCells cells(2, kDefaultHeight);
    cells.Resize(4);
    for (int row = 0; row < 4; ++row) {
        cells.SetText(row, 1, "ERROR");
        cells.SetBackColour(row, 1, 0x0000FF);
        cells.SetRowHeight(row, 540);
    }
    cells.Resize(2);
    cells.Resize(5);
    EXPECT_EQ(cells.Text(1, 1), "ERROR");
    EXPECT_EQ(cells.BackColour(1, 1), 0x0000FFu);
    EXPECT_EQ(cells.RowHeight(1), 540);
    for (int row = 2; row < 5; ++row) {
        EXPECT_EQ(cells.Text(row, 1), "") << row;
        EXPECT_EQ(cells.BackColour(row, 1), GridCells::kDefaultColour) << row;
        EXPECT_EQ(cells.RowHeight(row), kDefaultHeight) << row;
    }
    EXPECT_EQ(cells.OtherHeights().size(), 2u);
}

// Equal texts down a column are held once; changing one of them, or dropping
// the rows below, leaves the others as they were, through any compaction.
TEST(GridCellsTest, TextsSharedDownAColumnStayApart)
{
    GridCells cells(2, kDefaultHeight);
    constexpr int kRows = 20'000;
    cells.Resize(kRows);
    for (int row = 1; row < kRows; ++row) {
        cells.SetText(row, 0, "\\d\\" + textOf(40, row));
        cells.SetText(row, 1, "OK");
    }
    cells.SetText(5, 1, "ERROR");
    cells.SetText(6, 1, "");
    cells.SetText(kRows - 1, 1, "ERROR");
    // Overwriting the path column many times over makes most of the store
    // waste, which is given back by moving every text.
    for (int round = 0; round < 4; ++round)
        for (int row = 1; row < kRows; ++row)
            cells.SetText(row, 0, textOf(40, row + round));
    cells.Resize(kRows / 2);
    cells.Resize(kRows);

    for (int row = 1; row < kRows / 2; ++row) {
        ASSERT_EQ(cells.Text(row, 0), textOf(40, row + 3)) << row;
        ASSERT_EQ(cells.Text(row, 1), row == 5 ? "ERROR" : row == 6 ? "" : "OK") << row;
    }
    EXPECT_EQ(cells.Text(kRows - 1, 1), "");
    EXPECT_EQ(cells.Text(0, 1), "");
}

TEST(GridCellsTest, DroppingAllRowsKeepsTheHeader)
{
    GridCells cells(2, kDefaultHeight);
    cells.Resize(1);
    cells.SetText(0, 0, "路径");
    cells.SetText(0, 1, "结果");
    for (int run = 0; run < 3; ++run) {
        cells.Resize(50'001);
        for (int row = 1; row <= 50'000; ++row)
            cells.SetText(row, 0, textOf(30, row * run));
        cells.Resize(1);
    }
    EXPECT_EQ(cells.Text(0, 0), "路径");
    EXPECT_EQ(cells.Text(0, 1), "结果");
    cells.Resize(2);
    EXPECT_EQ(cells.Text(1, 0), "");
}

// More colours than the palette holds: every one still reads back, and a cell
// moved from a rare colour to a common one and back keeps the right one.
TEST(GridCellsTest, EveryColourReadsBack)
{
    GridCells cells(3, kDefaultHeight);
    constexpr int kRows = 400;
    cells.Resize(kRows);
    const auto colourOf = [](int row, int col) { return std::uint32_t(row * 3 + col) * 0x010101u & 0x00FFFFFFu; };
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < 3; ++col)
            cells.SetBackColour(row, col, colourOf(row, col));
    cells.SetBackColour(kRows - 1, 2, colourOf(0, 0));
    cells.SetBackColour(kRows - 2, 2, GridCells::kDefaultColour);
    cells.SetBackColour(0, 0, colourOf(kRows - 3, 2));
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < 3; ++col) {
            std::uint32_t expected = colourOf(row, col);
            if (row == kRows - 1 && col == 2)
                expected = colourOf(0, 0);
            else if (row == kRows - 2 && col == 2)
                expected = GridCells::kDefaultColour;
            else if (row == 0 && col == 0)
                expected = colourOf(kRows - 3, 2);
            ASSERT_EQ(cells.BackColour(row, col), expected) << row << "," << col;
        }
    }
    cells.Resize(1);
    cells.Resize(kRows);
    EXPECT_EQ(cells.BackColour(kRows - 1, 2), GridCells::kDefaultColour);
    EXPECT_EQ(cells.BackColour(0, 0), colourOf(kRows - 3, 2));
}

TEST(GridCellsTest, OnlyOtherHeightsAreKept)
{
    GridCells cells(2, kDefaultHeight);
    cells.Resize(10);
    cells.SetRowHeight(3, 540);
    cells.SetRowHeight(7, 100);
    cells.SetRowHeight(4, kDefaultHeight);
    cells.SetRowHeight(7, kDefaultHeight);
    EXPECT_EQ(cells.RowHeight(3), 540);
    EXPECT_EQ(cells.RowHeight(7), kDefaultHeight);
    ASSERT_EQ(cells.OtherHeights().size(), 1u);
    EXPECT_EQ(cells.OtherHeights().begin()->first, 3);
}

} // namespace
} // namespace tessarin
