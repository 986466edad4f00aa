#include "MainWindowLogic.h"

#include "DemoTree.h"
#include "MemoryGrid.h"
#include "TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessarin {
namespace {

using test::kDemoManifest;
using test::MemoryGrid;
using test::TempTree;
using test::WriteDemoTree;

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

constexpr std::uint32_t kRed = 0x000000FFu;
constexpr std::uint32_t kWhite = 0x00FFFFFFu;

// The demo tree and the window's logic over a grid in memory, loaded as the
// window loads it.
class DemoWindow {
public:
    DemoWindow()
    {
        WriteDemoTree(tree);
        logic.LoadForm(tree.rootText(), sameBytes);
    }
    RunSummary run(const std::string &manifestName = "Test.xml")
    {
        return logic.RunCheck(tree.rootText(), tree.rootText() + "\\" + manifestName);
    }
    void removeCoreDll() const { std::filesystem::remove(tree.root() / "bin/plugins/core.dll"); }

    TempTree tree;
    MemoryGrid grid;
    ResultRows rows { { .nativePaths = false, .lineEnd = "\r\n" } };
    MainWindowLogic logic { grid, rows, MakeCheckServices() };
};

struct ExpectedRow {
    const char *path;
    const char *status;
};

void expectRows(const MemoryGrid &grid, const std::vector<ExpectedRow> &rows)
{
    ASSERT_EQ(grid.Rows(), std::int64_t(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MemoryGrid::Row &row = grid.row(std::int64_t(i) + 1);
        EXPECT_EQ(row.cells[0].text, rows[i].path) << i + 1;
        EXPECT_EQ(row.cells[1].text, rows[i].status) << i + 1;
        EXPECT_EQ(row.cells[0].background, MemoryGrid::kDefaultColour) << i + 1;
        EXPECT_EQ(row.cells[1].background, std::string(rows[i].status) == "OK" ? kWhite : kRed) << i + 1;
        EXPECT_EQ(row.height, 270) << i + 1;
    }
}

// Each run fills the grid afresh: a shorter run leaves only its own rows,
// and the header row stays.
TEST(MainWindowRunTest, RowsOfARunAndOfAShorterOne)
{
    DemoWindow w;
    w.removeCoreDll();
    w.run();
    expectRows(w.grid,
        { { "\\bin(文件个数)", "OK" }, { "\\bin\\demo.exe", "OK" }, { "\\bin\\plugins(文件个数)", "ERROR" },
            { "\\bin\\plugins\\core.dll", "ERROR" }, { "\\bin\\demo.cfg", "OK" } });
    EXPECT_EQ(w.grid.currentRow(), 5);
    EXPECT_EQ(w.grid.currentCol(), 1);

    // Row 3 was an error in the first run and passes in the second. Top-level
    // file lines put two backslashes after the root.
    w.tree.file(
        "Short.xml", "<fileName>Test.xml</fileName>\n<fileName>gone.txt</fileName>\n<fileName>Short.xml</fileName>\n");
    w.run("Short.xml");
    expectRows(w.grid, { { "\\\\Test.xml", "OK" }, { "\\\\gone.txt", "ERROR" }, { "\\\\Short.xml", "OK" } });
    EXPECT_EQ(w.grid.row(0).cells[0].text, "文件路径");
}

struct SummaryStep {
    const char *name;
    const char *manifest; // written as Run.xml; nullptr leaves the manifest box empty
    bool coreDllPresent;
    bool rootPresent;
    const char *summary; // a CR ends its first line
    bool red;
};

// The summary's text and whether it is red, run after run.
TEST(MainWindowRunTest, SummaryAcrossRuns)
{
    const std::vector<SummaryStep> steps = {
        { "errors", kDemoManifest, false, true, "共检查文件数为：5\r其中共有2处错误，请仔细检查。", true },
        { "no errors after errors", kDemoManifest, true, true, "共检查文件数为：5", false },
        { "every check fails", kDemoManifest, true, false, "\r其中共有5处错误，请仔细检查。", true },
        { "empty manifest box", nullptr, true, true, "", false },
        // A manifest that yields no check says so in a row of its own.
        { "empty manifest file", "", true, true, "\r其中共有1处错误，请仔细检查。", true },
        { "errors again", "<fileName>gone.txt</fileName>\n<fileName>Test.xml</fileName>\n", true, true,
            "共检查文件数为：2\r其中共有1处错误，请仔细检查。", true },
    };
    DemoWindow w;
    for (const SummaryStep &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.coreDllPresent)
            w.tree.file("bin/plugins/core.dll", "core");
        else
            w.removeCoreDll();
        const std::string root = step.rootPresent ? w.tree.rootText() : w.tree.rootText() + "/missing";
        std::string manifest;
        if (step.manifest != nullptr) {
            w.tree.file("Run.xml", step.manifest);
            manifest = w.tree.rootText() + "\\Run.xml";
        }
        const RunSummary summary = w.logic.RunCheck(root, manifest);

        EXPECT_EQ(summary.text, step.summary);
        EXPECT_EQ(summary.red, step.red);
        if (step.manifest == nullptr) {
            EXPECT_EQ(w.grid.Rows(), 2);
        }
    }
}

// A manifest with no line the reader checks (the folder tag spelled the
// usual way, the file lines indented) gives one ERROR row naming it, whose
// reason tells the first line of each kind the reader passed over.
TEST(MainWindowRunTest, ManifestWithoutChecksSaysWhy)
{
    DemoWindow w;
    w.tree.file("Usual.xml",
        "<FolderName name='bin' count='2'>\n    <fileName>demo.exe</fileName>\n    <fileName>demo.cfg</fileName>\n"
        "</FolderName>\n");
    const RunSummary summary = w.run("Usual.xml");

    const std::string manifest = w.tree.rootText() + "\\Usual.xml";
    expectRows(w.grid, { { (manifest + "(没有可检查的行)").c_str(), "ERROR" } });
    ASSERT_TRUE(w.grid.row(1).reason.has_value());
    w.rows.SetReason(1, *w.grid.row(1).reason);
    const std::string &reason = w.rows.Reason(1);
    EXPECT_EQ(reason.rfind("清单中没有可检查的行；第 1 行：文件夹行须写作 <FolerName ...> 和 </folerName>", 0), 0u)
        << reason;
    EXPECT_NE(reason.find("；第 2 行：<fileName> 行只从第一列读起"), std::string::npos) << reason;
    EXPECT_EQ(summary.text, "\r其中共有1处错误，请仔细检查。");
    EXPECT_TRUE(summary.red);
}

} // namespace
} // namespace tessarin
