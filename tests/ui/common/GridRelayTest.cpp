#include "GridRelay.h"

#include "CheckEngine.h"
#include "MainWindowLogic.h"
#include "MemoryGrid.h"
#include "Platform.h"
#include "RunWait.h"
#include "TempTree.h"
#include "WindowRunTree.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tessarin {
namespace {

using test::MemoryGrid;
using test::TempTree;

// Every call a grid takes, as a line, in the order taken.
class RecordingGrid final : public ResultGrid {
public:
    std::vector<std::string> calls;
    std::int64_t rows = 1;
    int failAt = -1; // the call that throws, counted from 0

    std::int64_t Rows() const override { return rows; }
    void SetRows(std::int64_t n) override
    {
        note("rows " + std::to_string(n));
        rows = n;
    }
    void SetRow(std::int64_t row) override { note("row " + std::to_string(row)); }
    void SetCol(std::int32_t col) override { note("col " + std::to_string(col)); }
    void SetRowHeight(std::int64_t row, std::int32_t twips) override
    {
        note("height " + std::to_string(row) + " " + std::to_string(twips));
    }
    void SetColWidth(std::int32_t col, std::int32_t twips) override
    {
        note("width " + std::to_string(col) + " " + std::to_string(twips));
    }
    void SetText(const std::string &text) override { note("text " + text); }
    void SetCellBackColor(std::uint32_t colour) override { note("back " + std::to_string(colour)); }
    void SetRowReason(std::int64_t row, const FailureReason &reason) override
    {
        note("reason " + std::to_string(row) + " " + reason.message);
    }
    void SetRowSubject(std::int64_t row, const RowSubject &subject) override
    {
        note("subject " + std::to_string(row) + " " + std::string(subject.path));
    }
    void AddResultRow(std::int64_t row, std::int32_t height, const std::string &path, const FailureReason *reason,
        std::uint32_t colour, const std::string &status, const RowSubject &subject) override
    {
        note("result " + std::to_string(row) + " " + std::to_string(height) + " " + path + " "
            + (reason != nullptr ? reason->message : "-") + " " + std::to_string(colour) + " " + status + " "
            + std::string(subject.path) + " " + std::to_string(subject.line));
        rows = row + 1;
    }
    void NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names) override
    {
        note("unlisted " + std::to_string(row) + " " + rowText + " " + std::to_string(names.size()));
    }
    void CountedFolderLeft(std::int64_t row, const std::string &rowText, const RowSubject &subject,
        const std::vector<std::string> &unlisted) override
    {
        note("left " + std::to_string(row) + " " + rowText + " " + std::string(subject.path) + " "
            + (unlisted.empty() ? "" : unlisted.front()));
    }

private:
    void note(std::string call)
    {
        if (int(calls.size()) == failAt)
            throw std::runtime_error("grid full");
        calls.push_back(std::move(call));
    }
};

// One of each call, with texts the grid must own: the callers' strings are
// gone before the window's thread hands the calls on.
void everyCall(ResultGrid &grid)
{
    grid.SetRows(1);
    grid.SetRows(2);
    grid.SetRow(1);
    grid.SetCol(0);
    grid.SetRowHeight(1, 350);
    grid.SetColWidth(0, 6700);
    grid.SetText(std::string("\\bin\\demo.exe"));
    grid.SetCellBackColor(0xFFFFFFu);
    grid.SetRowReason(1, FailureReason { FailureReason::Kind::Missing, std::string("no such file"), {}, -1, -1 });
    grid.SetRowSubject(1, RowSubject { RowSubject::Check::File, std::string("\\bin\\demo.exe"), 0 });
    const FailureReason missing { FailureReason::Kind::Missing, "gone", {}, -1, -1 };
    grid.AddResultRow(2, 350, std::string("\\bin\\gone.dll"), &missing, 0xFFu, "ERROR",
        RowSubject { RowSubject::Check::Manifest, std::string("C:\\tool\\Test.xml"), 12 });
    grid.AddResultRow(3, 350, std::string("\\bin"), nullptr, 0xFFFFFFu, "OK",
        RowSubject { RowSubject::Check::FileCount, std::string("\\bin"), 0 });
    grid.NoteUnlisted(3, std::string("\\bin(2)"), { "extra.txt" });
    grid.CountedFolderLeft(
        3, std::string("\\bin(2)"), RowSubject { RowSubject::Check::FileCount, std::string("\\bin"), 0 }, { "x" });
}

// Kept calls reach the grid as they were made, in order, from the run's
// thread, over many batches drained while the run goes on; the run's end puts
// the relay back to passing calls straight on.
TEST(GridRelayTest, HandsOnEveryCallInOrderFromTheRunsThread)
{
    constexpr int kRounds = 500; // batches enough to reuse their buffers
    RecordingGrid direct;
    for (int i = 0; i < kRounds; ++i)
        everyCall(direct);

    RecordingGrid window;
    GridRelay relay(window, { .calls = 64, .age = std::chrono::milliseconds(50) });
    BlockingRunWait wait;
    relay.StartQueue([&wait] { wait.Wake(); });
    std::thread run([&relay] {
        for (int i = 0; i < kRounds; ++i)
            everyCall(relay);
        EXPECT_EQ(relay.Rows(), 4); // as the calls leave it, not the window's grid
        relay.EndQueue();
    });
    wait.Wait([&relay] { return relay.Drain(); });
    run.join();
    EXPECT_EQ(window.calls, direct.calls);
    EXPECT_EQ(relay.TakeFailure(), nullptr);

    relay.SetRows(7);
    EXPECT_EQ(window.calls.back(), "rows 7");
    EXPECT_EQ(relay.Rows(), 7);
}

// A drain hands on the batches handed over so far and no more: the first
// call at once, then a batch at its size (or its age); each batch handed to an
// empty queue wakes the window's thread once; the end brings what is left.
TEST(GridRelayTest, DrainsInBatchesUntilTheEnd)
{
    RecordingGrid window;
    GridRelay relay(window, { .calls = 2, .age = std::chrono::hours(1) });
    int wakes = 0;
    relay.StartQueue([&wakes] { ++wakes; });
    relay.SetRows(1);
    EXPECT_EQ(wakes, 1);
    relay.SetRows(2);
    relay.SetRows(3);
    EXPECT_EQ(wakes, 1); // the first not yet drained
    EXPECT_FALSE(relay.Drain());
    EXPECT_EQ(window.calls, (std::vector<std::string> { "rows 1", "rows 2", "rows 3" }));
    EXPECT_FALSE(relay.Drain()); // nothing handed over: nothing to hand on
    relay.SetRow(1);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(relay.Drain());
    EXPECT_EQ(window.calls.size(), 3u);
    relay.SetCol(1);
    EXPECT_EQ(wakes, 2);
    relay.SetCol(2);
    relay.EndQueue();
    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(relay.Drain());
    EXPECT_EQ(window.calls, (std::vector<std::string> { "rows 1", "rows 2", "rows 3", "row 1", "col 1", "col 2" }));
    relay.SetCol(0);
    EXPECT_EQ(window.calls.back(), "col 0");
}

// On a slow disk a batch goes over at its age, whatever its size, within a
// few calls (the clock is not read at every one).
TEST(GridRelayTest, AnOldBatchGoesOverSoonAfterItsAge)
{
    RecordingGrid window;
    GridRelay relay(window, { .calls = 1000, .age = std::chrono::milliseconds(300) });
    int wakes = 0;
    relay.StartQueue([&wakes] { ++wakes; });
    relay.SetRows(1);
    relay.SetRows(2);
    EXPECT_FALSE(relay.Drain());
    EXPECT_EQ(window.calls.size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    int calls = 0;
    while (wakes == 1 && calls < 100)
        relay.SetRow(++calls);
    EXPECT_EQ(wakes, 2);
    EXPECT_FALSE(relay.Drain());
    EXPECT_EQ(window.calls.size(), std::size_t(2 + calls));
    EXPECT_EQ(window.calls.back(), "row " + std::to_string(calls));
    relay.EndQueue();
    EXPECT_TRUE(relay.Drain());
}

// A grid that fails takes no more of the run's calls; the failure is kept for
// the window's thread, and the run still comes to its end.
TEST(GridRelayTest, KeepsTheGridsFirstFailure)
{
    RecordingGrid window;
    window.failAt = 1;
    GridRelay relay(window);
    relay.StartQueue([] {});
    relay.SetRows(1);
    relay.SetRows(2);
    relay.SetRows(3);
    relay.EndQueue();
    EXPECT_TRUE(relay.Drain());
    EXPECT_EQ(window.calls, (std::vector<std::string> { "rows 1" }));
    const std::exception_ptr failure = relay.TakeFailure();
    ASSERT_NE(failure, nullptr);
    EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
    EXPECT_EQ(relay.TakeFailure(), nullptr);
}

// A window's run on a thread of its own gives the rows and summary the engine
// gives over the grid directly, run after run.
TEST(GridRelayTest, WindowRunsGiveTheEnginesRows)
{
    const TempTree tree;
    const std::string xml = WriteWindowRunTree(tree, 400, 7, true);
    MemoryGrid direct;
    const RunSummary expected = RunOverMemoryGrid(direct, tree, xml);

    MemoryGrid grid;
    ResultRows rows({ .nativePaths = false, .lineEnd = "\r\n" });
    MainWindowLogic logic(grid, rows, MakeCheckServices());
    for (int run = 0; run < 2; ++run) {
        const RunSummary summary = logic.RunCheck(tree.rootText(), xml);
        EXPECT_EQ(summary.text, expected.text);
        EXPECT_EQ(summary.red, expected.red);
        ASSERT_EQ(grid.Rows(), direct.Rows());
        for (std::int64_t row = 1; row < direct.Rows(); ++row) {
            EXPECT_EQ(grid.row(row).cells[0].text, direct.row(row).cells[0].text) << row;
            EXPECT_EQ(grid.row(row).cells[1].text, direct.row(row).cells[1].text) << row;
            EXPECT_EQ(grid.row(row).cells[1].background, direct.row(row).cells[1].background) << row;
            EXPECT_EQ(grid.row(row).reason.has_value(), direct.row(row).reason.has_value()) << row;
            EXPECT_EQ(grid.row(row).unlisted, direct.row(row).unlisted) << row;
        }
    }
}

} // namespace
} // namespace tessarin
