// The run and the ledger across runs: counters, rows, summary and its colour.
#include "EngineHarness.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

class CheckRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("bin/demo.cfg");
    }

    // A manifest of file lines directly under the root.
    std::string manifestOf(const std::vector<std::string> &names, const std::string &file = "m.xml")
    {
        std::vector<std::string> lines = { "<?xml version='1.0'?>", "<FolerName name='bin' count='2'>" };
        for (const std::string &name : names)
            lines.push_back("<fileName>" + name + "</fileName>");
        lines.push_back("</folerName>");
        return manifests.file(file, joinLines(lines)).string();
    }

    TempTree tree;
    TempTree manifests;
    EngineHarness harness;
};

struct SummaryCase {
    std::vector<std::string> names; // file lines below bin, which holds demo.exe and demo.cfg
    std::string text;
    bool red;
};

TEST_F(CheckRunTest, SummaryFollowsTheCounters)
{
    // bin's count line always passes: it adds one OK to every case but the last.
    const std::vector<SummaryCase> cases = {
        { { "demo.exe" }, "共检查文件数为：2", false },
        { { "demo.exe", "x", "y" }, "共检查文件数为：4\r其中共有2处错误，请仔细检查。", true },
    };
    for (const SummaryCase &c : cases) {
        const RunSummary summary = harness.engine.Run(tree.rootText(), manifestOf(c.names));
        EXPECT_EQ(summary.text, c.text);
        EXPECT_EQ(summary.red, c.red);
    }
    // Every check failing: no total line, the text begins with the carriage return.
    const RunSummary allFailed = harness.engine.Run(tree.rootText() + "/none", manifestOf({ "x" }));
    EXPECT_EQ(allFailed.text, "\r其中共有2处错误，请仔细检查。");
    EXPECT_TRUE(allFailed.red);
    // Nothing recorded: empty text, not red.
    const RunSummary nothing = harness.engine.Run(tree.rootText(), "");
    EXPECT_EQ(nothing.text, "");
    EXPECT_FALSE(nothing.red);
}

TEST_F(CheckRunTest, EachRunStartsFromAnEmptyGrid)
{
    harness.engine.Run(tree.rootText(), manifestOf({ "demo.exe", "x", "demo.cfg" }));
    ASSERT_EQ(harness.grid.Rows(), 5);
    EXPECT_EQ(harness.grid.currentRow(), 4);
    EXPECT_EQ(harness.grid.currentCol(), 1);

    harness.engine.Run(tree.rootText(), manifestOf({ "demo.exe" }));
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "OK",
                                     R"(\bin)"
                                     "(文件个数)" },
            { "OK", R"(\bin\demo.exe)" } }));
    EXPECT_EQ(harness.grid.Rows(), 3);

    // A run that records nothing shows the header and one empty row, with default colours.
    harness.engine.Run(tree.rootText(), "");
    ASSERT_EQ(harness.grid.Rows(), 2);
    EXPECT_EQ(harness.grid.row(1).cells[1].text, "");
    EXPECT_EQ(harness.grid.row(1).cells[1].background, MemoryGrid::kDefaultColour);
}

TEST_F(CheckRunTest, RootComesFromTheLastFilledPathBox)
{
    const std::string manifest = manifestOf({ "demo.exe" });
    // Never filled: the prefix is "\" alone, so the paths start at the top of
    // the file system (where /bin holds more than two files), shown whole.
    harness.engine.Run("", manifest);
    EXPECT_EQ(harness.engine.Ledger().strRootPath(), "");
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "ERROR",
                                     R"(\bin)"
                                     "(文件个数)" },
            { "ERROR", R"(\bin\demo.exe)" } }));

    harness.engine.Run(tree.rootText(), manifest);
    // Empty again: the earlier root stays, for the prefix and for cutting the rows.
    harness.engine.Run("", manifest);
    EXPECT_EQ(harness.engine.Ledger().strRootPath(), tree.rootText());
    EXPECT_EQ(harness.engine.Ledger().intOkCount(), 2);

    // A trailing separator is kept: two in a row after the root, still found.
    harness.engine.Run(tree.rootText() + "\\", manifest);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "OK",
                                     R"(\bin)"
                                     "(文件个数)" },
            { "OK", R"(\bin\demo.exe)" } }));
    EXPECT_EQ(harness.engine.Ledger().strRootPath(), tree.rootText() + "\\");
}

TEST_F(CheckRunTest, AnyNonzeroStatusIsOk)
{
    for (const Status status : { Status { -1 }, Status { 1 }, Status { 5 }, Status { -32768 } }) {
        harness.engine.Ledger().StartRun();
        harness.engine.Ledger().AddResultRow(status, "x");
        EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "OK", "x" } })) << status;
    }
    harness.engine.Ledger().StartRun();
    harness.engine.Ledger().AddResultRow(kStatusFalse, "x");
    EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "ERROR", "x" } }));
}

// Far past 32,767 results every one is recorded and counted: the counters are 64-bit.
TEST_F(CheckRunTest, NoLimitOnResultsPerRun)
{
    std::string content = "<?xml version='1.0'?>\r\n";
    const int lines = 40000;
    for (int i = 0; i < lines; ++i)
        content += i % 2 == 0 ? "<fileName>bin\\demo.exe</fileName>\r\n" : "<fileName>bin\\x</fileName>\r\n";
    const std::string manifest = manifests.file("big.xml", content).string();
    const RunSummary summary = harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.grid.Rows(), lines + 1);
    EXPECT_EQ(harness.grid.row(lines).cells[1].text, "ERROR");
    EXPECT_EQ(summary.text, "共检查文件数为：40000\r其中共有20000处错误，请仔细检查。");
}

TEST(CheckedAdd, RaisesInsteadOfWrapping)
{
    EXPECT_EQ(CheckedAdd(2, 3), 5);
    EXPECT_THROW(CheckedAdd(INT64_MAX, 1), std::overflow_error);
}

} // namespace
} // namespace tessarin::test
