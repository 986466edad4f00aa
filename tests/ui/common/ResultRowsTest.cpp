/*
 * Tests the search for failed rows and the text copied from a result grid, without a real grid.
 * Cells hands over a row count and a callback that reads one cell, and ResultRows adds what it
 * keeps itself: the copy root and a reason for a row, set by row number before the text is built.
 * Row 0 is the header, so results count from 1 and 0 can stand for no row.
 */
#include "ResultRows.h"

#include "ContentChecks.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace tessarin {
namespace {

// A grid's cells as plain rows: the header row, then path and status.
struct Cells {
    // A grid without results still has this one row, and the first Add makes row 1.
    std::vector<std::pair<std::string, std::string>> rows { { "文件", "状态" } };

    int Rows() const { return int(rows.size()); }
    void Add(std::string path, std::string status) { rows.emplace_back(std::move(path), std::move(status)); }
    // The callback keeps a pointer to this object and returns views into its strings, so the Cells
    // must outlive it and a view must be used before rows are added.
    ResultRows::CellText Text() const
    {
        return [this](int row, int col) -> std::string_view {
            const auto &cells = rows[std::size_t(row)];
            return col == 0 ? cells.first : cells.second;
        };
    }
};

const ResultRows::CopyForm kSystemForm { .nativePaths = false, .lineEnd = "\r\n" };
// With nativePaths the cell \bin\a.dll under /opt/app is copied as /opt/app/bin/a.dll.
const ResultRows::CopyForm kNativeForm { .nativePaths = true, .lineEnd = "\n" };

// The other fields keep their defaults, which suits kinds whose text needs no numbers or names.
FailureReason Reason(FailureReason::Kind kind)
{
    FailureReason reason;
    reason.kind = kind;
    return reason;
}

// F8 and Shift+F8 from a current row (0: none) land on the next or previous
// ERROR row, wrapping round; none when there is no ERROR row.
TEST(ResultRowsTest, ErrorSearchWrapsRound)
{
    Cells cells;
    // ERROR lands on rows 2 and 4 of 1 to 5.
    for (const char *status : { "OK", "ERROR", "OK", "ERROR", "OK" })
        cells.Add("\\f", status);
    struct Case {
        int current;
        bool forward;
        int found;
    };
    // From 4 forward the search passes 5, wraps over the header and finds 2; from 1 back it goes
    // to 5 and then 4. With no current row, back starts at the end and finds 4.
    const Case cases[] = { { 0, true, 2 }, { 0, false, 4 }, { 2, true, 4 }, { 4, true, 2 }, { 5, true, 2 },
        { 2, false, 4 }, { 4, false, 2 }, { 1, false, 4 }, { 3, false, 2 } };
    for (const Case &c : cases)
        EXPECT_EQ(ResultRows::FindError(cells.Rows(), c.current, c.forward, cells.Text()), c.found)
            << c.current << (c.forward ? " forward" : " back");

    Cells one;
    one.Add("\\a", "ERROR");
    // The current row is itself the only ERROR row, so a full round comes back to it instead of
    // giving 0.
    EXPECT_EQ(ResultRows::FindError(one.Rows(), 1, true, one.Text()), 1);
    EXPECT_EQ(ResultRows::FindError(one.Rows(), 1, false, one.Text()), 1);
    Cells none;
    none.Add("\\a", "OK");
    EXPECT_EQ(ResultRows::FindError(none.Rows(), 0, true, none.Text()), 0);
    const Cells headerOnly;
    EXPECT_EQ(ResultRows::FindError(headerOnly.Rows(), 0, false, headerOnly.Text()), 0);
}

// Copied rows name whole paths from any root, in the toolkit's form; the
// manifest's own row names its path already.
TEST(ResultRowsTest, CopiedRowsNameWholePaths)
{
    Cells cells;
    // The cell begins with two backslashes, yet the copied path has just one between root and
    // name.
    cells.Add("\\\\卸载.exe", "ERROR");
    cells.Add("\\bin\\a.dll", "OK");
    cells.Add("C:\\App\\list.xml(没有可检查的行)", "ERROR");
    struct Case {
        const char *root;
        ResultRows::CopyForm form;
        std::string expected;
    };
    const Case cases[] = {
        { "C:\\Program Files\\测试 软件", kSystemForm,
            "ERROR\tC:\\Program Files\\测试 软件\\卸载.exe\r\nOK\tC:\\Program Files\\测试 软件\\bin\\a.dll\r\n"
            "ERROR\tC:\\App\\list.xml(没有可检查的行)\r\n" },
        { "C:\\tool\\", kSystemForm,
            "ERROR\tC:\\tool\\卸载.exe\r\nOK\tC:\\tool\\bin\\a.dll\r\nERROR\tC:\\App\\list.xml(没有可检查的行)\r\n" },
        { "/opt/app", kNativeForm,
            "ERROR\t/opt/app/卸载.exe\nOK\t/opt/app/bin/a.dll\nERROR\tC:\\App\\list.xml(没有可检查的行)\n" },
    };
    for (const Case &c : cases) {
        ResultRows rows(c.form);
        rows.SetCopyRoot(c.root);
        rows.SetReason(1, Reason(FailureReason::Kind::Missing));
        // TextIsWholePath is given a row number and no text, so its answer rests on the reason's
        // kind: true for NoCheck, false for Missing on row 1.
        rows.SetReason(3, Reason(FailureReason::Kind::NoCheck));
        // Status comes before the path, the reverse of the grid's columns, and the reasons are
        // left out.
        EXPECT_EQ(rows.RowsText({ 1, 2, 3 }, cells.Text()), c.expected) << c.root;
        EXPECT_TRUE(rows.TextIsWholePath(3));
        EXPECT_FALSE(rows.TextIsWholePath(1));
    }
}

// Every ERROR row with its reason, the unlisted names added to it; the
// reasons of dropped rows go with them.
TEST(ResultRowsTest, ErrorRowsCarryTheirReasons)
{
    Cells cells;
    cells.Add("\\a.txt", "OK");
    cells.Add("\\b.txt", "ERROR");
    cells.Add("\\bin(文件个数)", "ERROR");
    cells.Add("\\d.dll", "ERROR");
    ResultRows rows(kSystemForm);
    rows.SetCopyRoot("C:\\App");
    rows.SetReason(2, Reason(FailureReason::Kind::Missing));
    rows.SetReason(3, FailureReason { FailureReason::Kind::CountDiffers, {}, "", 2, 3 });
    rows.NoteUnlisted(3, { "extra.dll", "link" });
    // The -1 values and the word hidden do not show up in the text expected for this kind.
    rows.SetReason(4, FailureReason { FailureReason::Kind::Hidden, {}, "hidden", -1, -1 });
    // A row that was given no reason reads as empty text.
    EXPECT_EQ(rows.Reason(1), "");
    EXPECT_EQ(rows.Reason(2), "不存在");
    EXPECT_EQ(rows.ErrorRowsText(cells.Rows(), cells.Text()),
        "ERROR\tC:\\App\\b.txt\t不存在\r\n"
        "ERROR\tC:\\App\\bin(文件个数)\t"
            + rows.Reason(3)
            + "\r\n"
              "ERROR\tC:\\App\\d.dll\t隐藏文件或系统文件\r\n");
    // Taken before KeepRows(3) below, which drops row 3 and its reason.
    const std::string &counted = rows.Reason(3);
    const std::string note = "；清单未列出：extra.dll、link";
    // Keeps the subtraction in the next check from wrapping below zero, and asks for some text
    // ahead of the note.
    ASSERT_GT(counted.size(), note.size());
    EXPECT_EQ(counted.substr(counted.size() - note.size()), note);

    // The count includes the header: 3 keeps rows 0 to 2, so row 3 loses its reason, and 1 keeps
    // the header alone.
    rows.KeepRows(3);
    EXPECT_EQ(rows.Reason(2), "不存在");
    EXPECT_EQ(rows.Reason(3), "");
    rows.KeepRows(1);
    EXPECT_EQ(rows.Reason(2), "");
}

// A damaged file's reason, as the run makes it from the content check, in the
// row's tooltip and in the copied ERROR rows: the sizes, or both digests.
TEST(ResultRowsTest, ContentReasonsSayWhatDiffers)
{
    // A SHA-256 digest is 32 bytes, so 64 hex digits; two different letters would show up swapped
    // digests.
    const std::string expectedHex(64, 'a');
    const std::string foundHex(64, 'b');
    ContentResult size;
    size.kind = ContentResult::Kind::SizeDiffers;
    size.expectedSize = 4096;
    // An empty file's size has to be reported as 0 bytes, not taken for an unknown one.
    size.foundSize = 0;
    ContentResult digest;
    digest.kind = ContentResult::Kind::DigestDiffers;
    digest.foundSize = 4096;
    digest.expectedSha256 = expectedHex;
    digest.foundSha256 = foundHex;
    ContentResult locked;
    locked.kind = ContentResult::Kind::Unreadable;
    locked.failure = FailureReason { FailureReason::Kind::Unreadable,
        "The process cannot access the file because it is being used by another process.", {}, -1, -1 };

    Cells cells;
    cells.Add("\\bin\\zeroed.dll", "ERROR");
    cells.Add("\\bin\\other.dll", "ERROR");
    cells.Add("\\bin\\locked.dll", "ERROR");
    ResultRows rows(kSystemForm);
    rows.SetCopyRoot("C:\\App");
    // The dereference relies on ReasonFor giving a reason for each of these three kinds.
    rows.SetReason(1, *ReasonFor(size));
    rows.SetReason(2, *ReasonFor(digest));
    rows.SetReason(3, *ReasonFor(locked));
    EXPECT_EQ(rows.Reason(1), "大小不符：应为 4096 字节，实为 0 字节");
    EXPECT_EQ(rows.ErrorRowsText(cells.Rows(), cells.Text()),
        "ERROR\tC:\\App\\bin\\zeroed.dll\t大小不符：应为 4096 字节，实为 0 字节\r\n"
        "ERROR\tC:\\App\\bin\\other.dll\t内容不符：SHA-256 应为 "
            + expectedHex + "，实为 " + foundHex
            + "\r\n"
              "ERROR\tC:\\App\\bin\\locked.dll\t无法读取，系统提示“The process cannot access the file because it "
              "is being used by another process.”\r\n");
}

} // namespace
} // namespace tessarin
