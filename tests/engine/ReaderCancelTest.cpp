// The cancel check: asked before each line, it ends either reader there,
// without a row of its own; unset, nothing changes.
#include "EngineHarness.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

class ReaderCancel : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("a.txt");
        manifest = lists
                       .file("m.xml",
                           joinLines({ "<?xml?>", "<fileName>a.txt</fileName>", "<fileName>a.txt</fileName>",
                               "<fileName>a.txt</fileName>", "oops" }))
                       .string();
        list = lists.file("l.txt", joinLines({ "a.txt", "a.txt", "a.txt" })).string();
    }

    // Cancels once the check has been asked `allowed` times.
    void cancelAfter(int allowed)
    {
        harness.engine.SetCancelCheck([this, allowed] { return ++asked > allowed; });
    }

    TempTree tree;
    TempTree lists;
    std::string manifest, list;
    EngineHarness harness;
    int asked = 0;
};

TEST_F(ReaderCancel, ManifestEndsBeforeTheNextLine)
{
    cancelAfter(3); // lines 1 to 3 are read
    const RunSummary summary = harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "OK", "\\\\a.txt" }, { "OK", "\\\\a.txt" } }));
    EXPECT_FALSE(harness.engine.Reader().LastStop().has_value());
    EXPECT_EQ(summary.text, "共检查文件数为：2");
}

TEST_F(ReaderCancel, NeverCancellingReadsEverything)
{
    cancelAfter(1000);
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows().size(), 4u); // three files and the stop at "oops"
    EXPECT_EQ(asked, 5);
}

TEST_F(ReaderCancel, ListEndsBeforeTheNextLine)
{
    cancelAfter(2);
    harness.engine.Ledger().SetRootPath(tree.rootText());
    harness.engine.CheckFileFromText(list, tree.rootText() + "\\");
    EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "OK", "\\a.txt" }, { "OK", "\\a.txt" } }));
}

TEST_F(ReaderCancel, CancelledBeforeTheFirstLineRecordsNothing)
{
    cancelAfter(0);
    const RunSummary summary = harness.engine.Run(tree.rootText(), manifest);
    EXPECT_TRUE(harness.rows().empty());
    EXPECT_EQ(summary.text, "");
}

} // namespace
} // namespace tessarin::test
