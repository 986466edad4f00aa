#include "MainWindowLogic.h"

#include "MemoryGrid.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <string>

namespace tessarin {
namespace {

using test::MemoryGrid;
using test::TempTree;

// The form texts are UTF-8, as the engine's bytes are in these tests.
std::string sameBytes(std::string_view utf8)
{
    return std::string(utf8);
}

ResultRows::CellText cellsOf(const MemoryGrid &grid)
{
    return [&grid](int row, int col) -> std::string_view { return grid.row(row).cells[col].text; };
}

struct LoadCase {
    const char *name;
    const char *folder;
    const char *manifest;
};

class MainWindowLoadTest : public ::testing::TestWithParam<LoadCase> { };

// The boxes show the executable's folder and the manifest in it; the grid's
// header row gets its texts, height and first column's width.
TEST_P(MainWindowLoadTest, FillsTheBoxesAndTheHeaderRow)
{
    MemoryGrid grid;
    ResultRows rows({ .nativePaths = false, .lineEnd = "\r\n" });
    MainWindowLogic logic(grid, rows, MakeCheckServices());
    const MainWindowLogic::BoxTexts boxes = logic.LoadForm(GetParam().folder, sameBytes);

    EXPECT_EQ(boxes.txtPath, GetParam().folder);
    EXPECT_EQ(boxes.txtXML, GetParam().manifest);
    EXPECT_EQ(grid.row(0).cells[0].text, "文件路径");
    EXPECT_EQ(grid.row(0).cells[1].text, "结果");
    EXPECT_EQ(grid.row(0).height, 350);
    EXPECT_EQ(grid.colWidth(0), 6700);
}

INSTANTIATE_TEST_SUITE_P(Folders, MainWindowLoadTest,
    ::testing::Values(LoadCase { "Plain", "/opt/tool", "/opt/tool\\Test.xml" },
        LoadCase { "TrailingBackslash", "C:\\tool\\", "C:\\tool\\\\Test.xml" }, // joined as they stand
        LoadCase { "Chinese", "/opt/检查 工具", "/opt/检查 工具\\Test.xml" }),
    [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

// A run fills the grid from the boxes' texts, says how it went, and the
// grid's copies then name paths below the run's root; a manifest with no line
// to check says so in a row that names it whole.
TEST(MainWindowRunTest, RunsFromTheBoxesAndCopiesBelowTheRoot)
{
    const TempTree tree;
    tree.file("Test.xml", "<fileName>Test.xml</fileName>\n<fileName>gone.txt</fileName>\n");
    tree.file("Usual.xml", "    <fileName>Test.xml</fileName>\n");
    MemoryGrid grid;
    ResultRows rows({ .nativePaths = false, .lineEnd = "\r\n" });
    MainWindowLogic logic(grid, rows, MakeCheckServices());
    logic.LoadForm(tree.rootText(), sameBytes);

    const RunSummary summary = logic.RunCheck(tree.rootText(), tree.rootText() + "\\Test.xml");
    EXPECT_EQ(summary.text, "共检查文件数为：2\r其中共有1处错误，请仔细检查。");
    EXPECT_TRUE(summary.red);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.row(1).cells[0].text, "\\\\Test.xml");
    EXPECT_EQ(grid.row(1).cells[1].text, "OK");
    EXPECT_EQ(grid.row(2).cells[0].text, "\\\\gone.txt");
    EXPECT_EQ(grid.row(2).cells[1].text, "ERROR");
    EXPECT_EQ(rows.RowsText({ 2 }, cellsOf(grid)), "ERROR\t" + tree.rootText() + "\\gone.txt\r\n");
    EXPECT_EQ(grid.row(0).cells[0].text, "文件路径");

    const std::string manifest = tree.rootText() + "\\Usual.xml";
    const RunSummary none = logic.RunCheck(tree.rootText(), manifest);
    EXPECT_EQ(none.text, "\r其中共有1处错误，请仔细检查。");
    EXPECT_TRUE(none.red);
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.row(1).cells[0].text, manifest + "(没有可检查的行)");
    ASSERT_TRUE(grid.row(1).reason.has_value());
    rows.SetReason(1, *grid.row(1).reason);
    EXPECT_EQ(rows.RowsText({ 1 }, cellsOf(grid)), "ERROR\t" + manifest + "(没有可检查的行)\r\n");

    const RunSummary empty = logic.RunCheck(tree.rootText(), "");
    EXPECT_EQ(empty.text, "");
    EXPECT_FALSE(empty.red);
}

} // namespace
} // namespace tessarin
