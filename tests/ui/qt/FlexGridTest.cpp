/*
 * Drives the grid through its current-cell interface (choose a row and column, then set text,
 * colour or size) and checks what reaches the Qt model, the view's headers and the painted pixels.
 * Grid row 0 is the view's horizontal header, so grid row n is model row n - 1, and both
 * numberings appear side by side in the checks. Sizes go in at 15 units to a pixel and come out of
 * the view in whole pixels. Later tests cover range errors, a large grid, batched updates and
 * painting, the last of which needs the grid shown first.
 */
#include "FlexGrid.h"

#include "CheckError.h"
#include "ColourValue.h"
#include "QtPrinters.h"
#include "ReadableColours.h"
#include "Status.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

// Asks the model, not the grid's own getters, so a check sees what the view would be given. The
// row is the grid's: row 2 reads model row 1.
QVariant cellData(const FlexGrid &grid, int row, int col, int role)
{
    // Row 0 is the view's header; rows 1.. are the view's rows 0..
    if (row == 0)
        return grid.model()->headerData(col, Qt::Horizontal, role);
    return grid.model()->data(grid.model()->index(row - 1, col), role);
}

// The row and column come first because text and colour go to the current cell. That cell stays
// current afterwards, which later checks and writes rely on.
void writeCell(FlexGrid &grid, int row, int col, const std::string &text, std::uint32_t colour)
{
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetText(text);
    grid.SetCellBackColor(colour);
}

TEST(FlexGridTest, RowZeroIsTheViewsHeaderRow)
{
    FlexGrid grid(2, 2);
    writeCell(grid, 0, 1, "结果", 0x00FF0000);
    // 350 / 15 is 23.3, which the header shows as 23 pixels.
    grid.SetRowHeight(0, 350);

    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(cellData(grid, 0, 1, Qt::DisplayRole).toString(), QStringLiteral("结果"));
    EXPECT_EQ(cellData(grid, 0, 1, Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(grid.horizontalHeader()->height(), 23);
    EXPECT_EQ(cellData(grid, 1, 1, Qt::DisplayRole).toString(), QString());
}

TEST(FlexGridTest, DroppedRowsComeBackEmpty)
{
    // The constructor takes columns before rows, and the row count includes the header: this grid
    // has 2 columns, a header and 3 data rows.
    FlexGrid grid(2, 4);
    writeCell(grid, 0, 0, "header", kColourWhite);
    for (int row = 1; row < 4; ++row) {
        writeCell(grid, row, 1, "ERROR", kColourRed);
        grid.SetRowHeight(row, 540);
    }

    // One row is the header alone, so every data row goes. The last write left row 3 current, and
    // with that row gone the current row falls back to 0.
    grid.SetRows(1);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.Row(), 0);
    // Growing again must not bring back the dropped rows' text, colour or height of 540; the
    // header's text has to survive both changes.
    grid.SetRows(3);

    EXPECT_EQ(grid.TextMatrix(0, 0), "header");
    for (int row = 1; row < 3; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 1), "") << row;
        EXPECT_FALSE(cellData(grid, row, 1, Qt::BackgroundRole).isValid()) << row;
        EXPECT_EQ(grid.RowHeight(row), FlexGrid::kDefaultRowHeight) << row;
        EXPECT_EQ(grid.rowHeight(row - 1), 18) << row;
    }
}

TEST(FlexGridTest, RowHeightsAndColumnWidthsReachTheView)
{
    FlexGrid grid(2, 3);
    grid.SetRowHeight(2, 540);
    grid.SetColWidth(0, 6700);

    EXPECT_EQ(grid.RowHeight(2), 540);
    EXPECT_EQ(grid.rowHeight(1), 36);
    EXPECT_EQ(grid.rowHeight(0), 18);
    EXPECT_EQ(grid.ColWidth(0), 6700);
    // 6700 / 15 is 446.7, so widths round to the nearest pixel rather than down. Column 1, never
    // set, shows the default width of 64 pixels.
    EXPECT_EQ(grid.columnWidth(0), 447);
    EXPECT_EQ(grid.columnWidth(1), 64);
}

struct ColourCase {
    std::uint32_t value;
    QColor shown;
};

class FlexGridColourTest : public ::testing::TestWithParam<ColourCase> { };

TEST_P(FlexGridColourTest, ValuesAreBlueGreenRed)
{
    FlexGrid grid(2, 2);
    writeCell(grid, 1, 1, "x", GetParam().value);
    EXPECT_EQ(cellData(grid, 1, 1, Qt::BackgroundRole).value<QColor>(), GetParam().shown);
    // A cell never given a colour returns an invalid variant, so the view falls back to its own
    // background.
    EXPECT_FALSE(cellData(grid, 1, 0, Qt::BackgroundRole).isValid());
}

// The low byte is red and the third byte blue: 0x00123456 gives red 0x56, green 0x34, blue 0x12.
// The zero case shows that black set on purpose counts as a colour and is not taken for "none
// set".
INSTANTIATE_TEST_SUITE_P(Colours, FlexGridColourTest,
    ::testing::Values(ColourCase { kColourRed, QColor(255, 0, 0) }, ColourCase { kColourWhite, QColor(255, 255, 255) },
        ColourCase { 0x00FF0000, QColor(0, 0, 255) }, ColourCase { 0x00123456, QColor(0x56, 0x34, 0x12) },
        ColourCase { 0x00000000, QColor(0, 0, 0) }));

// One call that must be refused. The name becomes the test's suffix, so it has to be unique and
// made of letters and digits.
struct BadOperation {
    const char *name;
    std::function<void(FlexGrid &)> run;
};

class FlexGridRangeTest : public ::testing::TestWithParam<BadOperation> { };

TEST_P(FlexGridRangeTest, OutsideTheGridThrowsAndChangesNothing)
{
    FlexGrid grid(2, 3);
    // Leaves row 2, column 1 current, away from the starting cell, so that a refused call which
    // still moved the current cell or resized the grid would show below.
    writeCell(grid, 2, 1, "kept", kColourRed);
    EXPECT_THROW(GetParam().run(grid), InvalidArgumentError);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.TextMatrix(2, 1), "kept");
}

// With 2 columns and 3 rows the valid rows are 0 to 2 and the valid columns 0 to 1, so 3 and 2 are
// the first values past the end.
INSTANTIATE_TEST_SUITE_P(Operations, FlexGridRangeTest,
    ::testing::Values(BadOperation { "RowBelowZero", [](FlexGrid &g) { g.SetRow(-1); } },
        BadOperation { "RowPastTheEnd", [](FlexGrid &g) { g.SetRow(3); } },
        BadOperation { "ColBelowZero", [](FlexGrid &g) { g.SetCol(-1); } },
        BadOperation { "ColPastTheEnd", [](FlexGrid &g) { g.SetCol(2); } },
        BadOperation { "NoHeaderRow", [](FlexGrid &g) { g.SetRows(0); } },
        BadOperation { "HeightOfMissingRow", [](FlexGrid &g) { g.SetRowHeight(3, 270); } },
        BadOperation { "NegativeHeight", [](FlexGrid &g) { g.SetRowHeight(1, -1); } },
        BadOperation { "WidthOfMissingCol", [](FlexGrid &g) { g.SetColWidth(2, 100); } },
        BadOperation { "NegativeWidth", [](FlexGrid &g) { g.SetColWidth(0, -5); } }),
    [](const ::testing::TestParamInfo<BadOperation> &info) { return std::string(info.param.name); });

TEST(FlexGridTest, TakesOneHundredThousandRows)
{
    FlexGrid grid(2, 2);
    grid.resize(300, 200);
    grid.show();
    for (std::int64_t row = 1; row <= 100'000; ++row) {
        // The row has to exist before it is made current, as SetRow throws for a row past the end.
        grid.SetRows(row + 1);
        grid.SetRow(row);
        grid.SetRowHeight(row, 270);
        grid.SetCol(0);
        grid.SetText("\\bin\\file" + std::to_string(row));
        grid.SetCol(1);
        grid.SetCellBackColor(row % 2 ? kColourWhite : kColourRed);
        grid.SetText(row % 2 ? "OK" : "ERROR");
    }
    QCoreApplication::processEvents();
    grid.scrollToBottom();
    QCoreApplication::processEvents();

    EXPECT_EQ(grid.model()->rowCount(), 100'000);
    EXPECT_EQ(grid.verticalHeader()->count(), 100'000);
    EXPECT_EQ(grid.verticalHeader()->length(), 100'000 * 18);
    // rowAt gives -1 below the last row, so 99,999 at the bottom pixel means the scroll range ends
    // exactly at the last row.
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1), 99'999);
    EXPECT_EQ(cellData(grid, 100'000, 0, Qt::DisplayRole).toString(), QStringLiteral("\\bin\\file100000"));
    EXPECT_EQ(cellData(grid, 100'000, 1, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
}

// In a batch the view keeps the rows it was told of, whatever is written;
// the batch's end tells it of the rest at once, heights included, and a
// removal within the batch is told as it happens.
TEST(FlexGridTest, ABatchTellsTheViewOnceAtItsEnd)
{
    FlexGrid grid(2, 3);
    writeCell(grid, 1, 0, "old", kColourWhite);
    // The spies are attached after the first write, so they count only what the batch causes.
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(grid.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    {
        const FlexGrid::Batch batch(grid);
        // Drops grid row 2 and leaves one model row. That row is the only one the view knows until
        // the block ends and the batch is destroyed.
        grid.SetRows(2);
        EXPECT_EQ(removed.count(), 1);
        EXPECT_EQ(grid.model()->rowCount(), 1);
        grid.SetRows(1001);
        for (int row = 1; row <= 1000; ++row) {
            writeCell(grid, row, 0, "\\f" + std::to_string(row), row % 2 ? kColourWhite : kColourRed);
            grid.SetRowHeight(row, row == 500 ? 540 : FlexGrid::kDefaultRowHeight);
        }
        EXPECT_EQ(grid.model()->rowCount(), 1);
        EXPECT_EQ(grid.Rows(), 1001);
        EXPECT_EQ(grid.TextMatrix(1000, 0), "\\f1000");
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_EQ(changed.count(), 0);
    }
    ASSERT_EQ(inserted.count(), 1);
    // The signal's arguments are parent, first and last. Model row 0 was already known, so rows 1
    // to 999 are inserted, and row 0, rewritten from "old", is covered by the single dataChanged.
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 999);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 1000);
    EXPECT_EQ(cellData(grid, 1, 0, Qt::DisplayRole).toString(), QStringLiteral("\\f1"));
    EXPECT_EQ(cellData(grid, 1000, 0, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    // Grid row 500, the one given 540, is model row 499: 540 / 15 is 36 pixels, against 18 for its
    // neighbour.
    EXPECT_EQ(grid.rowHeight(499), 36);
    EXPECT_EQ(grid.rowHeight(500), 18);
}

TEST(FlexGridTest, PaintsCellsLinesAndTheAreaBeyond)
{
    FlexGrid grid(2, 2);
    grid.resize(300, 200);
    // 1500 / 15 is 100 pixels. With column 1 at its default 64 the cells end well inside the 300
    // pixel width, leaving bare area to sample.
    grid.SetColWidth(0, 1500);
    writeCell(grid, 1, 1, "ERROR", kColourRed);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.grab().toImage();
    // Takes viewport coordinates and maps them to the whole widget, because the image also holds
    // the header and frame.
    const auto pixel = [&](int x, int y) { return QColor(image.pixel(grid.viewport()->mapTo(&grid, QPoint(x, y)))); };

    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    // Right of the cell's text.
    EXPECT_EQ(pixel(cell.right() - 3, cell.center().y()), QColor(255, 0, 0));
    // The line right of column 0 and below row 1.
    EXPECT_EQ(pixel(grid.columnWidth(0) - 1, cell.center().y()), QColor(192, 192, 192));
    EXPECT_EQ(pixel(cell.center().x(), grid.rowHeight(0) - 1), QColor(192, 192, 192));
    // Right of the last column and below the last row.
    EXPECT_EQ(pixel(cell.right() + 10, cell.center().y()), QColor(128, 128, 128));
    EXPECT_EQ(pixel(10, grid.rowHeight(0) + 10), QColor(128, 128, 128));
    // Right of the header row's last section too.
    const QPoint header = grid.horizontalHeader()->mapTo(&grid, QPoint(cell.right() + 10, 5));
    EXPECT_EQ(QColor(image.pixel(header)), QColor(128, 128, 128));
}

// In a dark theme (light text on dark cells) the status cells, whose
// background the grid sets, still show their text: it is dark on the white
// OK cell and on the red ERROR cell.
TEST(FlexGridTest, StatusCellsKeepTheirTextInADarkTheme)
{
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    FlexGrid grid(2, 3);
    // Fusion, as on a desktop without a theme of its own, draws the text
    // colour the model gives.
    ASSERT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    grid.setPalette(dark);
    grid.resize(300, 200);
    grid.SetColWidth(1, 1500);
    writeCell(grid, 1, 1, "OK", kColourWhite);
    writeCell(grid, 2, 1, "ERROR", kColourRed);
    // Only the column changes; row 2 is still current from the write above, so the text lands
    // beside the ERROR cell.
    grid.SetCol(0);
    grid.SetText("\\plain"); // no colour of its own
    for (const int row : { 1, 2 }) {
        const QColor back = cellData(grid, row, 1, Qt::BackgroundRole).value<QColor>();
        const QVariant text = cellData(grid, row, 1, Qt::ForegroundRole);
        ASSERT_TRUE(text.isValid()) << row;
        EXPECT_GE(forms::ContrastRatio(ValueFromColour(text.value<QColor>()), ValueFromColour(back)), 4.5) << row;
    }
    // A cell of the theme's colours keeps the theme's text colour.
    EXPECT_FALSE(cellData(grid, 2, 0, Qt::ForegroundRole).isValid());

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();
    for (const int row : { 1, 2 }) {
        // Trimmed by a pixel on each side so that the grid lines are not counted as text.
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, 1)).adjusted(1, 1, -1, -1);
        const QColor back = cellData(grid, row, 1, Qt::BackgroundRole).value<QColor>();
        // The text's pixels: darker than the background by far.
        int textPixels = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Lightness is the mean of the largest and smallest channel: white is 255, so text
                // must be below 127; red is 127, so text must be below 63. The light text of the
                // theme would fail both.
                if (pixel.lightness() < back.lightness() / 2)
                    ++textPixels;
            }
        }
        EXPECT_GT(textPixels, 10) << row;
    }
}

} // namespace
} // namespace tessarin
