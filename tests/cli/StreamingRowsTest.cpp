// The ledger's rows through the checker's streaming grid and plain writer:
// the whole-row route must write what the cell-by-cell route writes, byte for
// byte and block for block, at every place a row can meet the end of a block.
#include "JsonLinesWriter.h"
#include "OutputBuffer.h"
#include "ResultLedger.h"
#include "StreamingGrid.h"
#include "TextWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessarin::test {
namespace {

// Keeps every block as it was handed over, so a block's end shows.
class BlockChannel final : public OutputChannel {
public:
    bool Write(std::string_view bytes) override
    {
        blocks.emplace_back(bytes);
        return true;
    }
    bool IsTerminal() const noexcept override { return false; }
    bool TakesEscapes() const noexcept override { return false; }
    int Columns() const override { return 80; }
    std::string ErrorText() const override { return {}; }
    void SetEncoding(TextEncoding) override { }

    std::vector<std::string> blocks;
};

// Passes the cell calls on and takes no row whole: the ledger's rows reach
// the grid behind it one cell at a time, as a window's grid gets them.
class CellByCell final : public ResultGrid {
public:
    explicit CellByCell(ResultGrid &grid)
        : m_grid(grid)
    {
    }
    std::int64_t Rows() const override { return m_grid.Rows(); }
    void SetRows(std::int64_t rows) override { m_grid.SetRows(rows); }
    void SetRow(std::int64_t row) override { m_grid.SetRow(row); }
    void SetCol(std::int32_t col) override { m_grid.SetCol(col); }
    void SetRowHeight(std::int64_t row, std::int32_t twips) override { m_grid.SetRowHeight(row, twips); }
    void SetColWidth(std::int32_t col, std::int32_t twips) override { m_grid.SetColWidth(col, twips); }
    void SetText(const std::string &text) override { m_grid.SetText(text); }
    void SetCellBackColor(std::uint32_t colour) override { m_grid.SetCellBackColor(colour); }
    void SetRowReason(std::int64_t row, const FailureReason &reason) override { m_grid.SetRowReason(row, reason); }
    void SetRowSubject(std::int64_t row, const RowSubject &subject) override { m_grid.SetRowSubject(row, subject); }

private:
    ResultGrid &m_grid;
};

struct Written {
    std::vector<std::string> blocks;
    std::vector<std::string> reasons;
};

struct RowCase {
    Status status;
    std::string text;
    bool withReason;
};

const std::vector<RowCase> kRows = {
    { kStatusTrue, "bin\\demo.exe", false },
    { kStatusFalse, "bin\\gone.dll", true },
    { kStatusFalse, "lib\\no-reason.so", false },
    { kStatusTrue, "", false },
    // A reason given with an OK row is not the row's.
    { kStatusTrue, "bin\\reasoned-ok.txt", true },
    { kStatusFalse, "", true },
    { kStatusTrue, "a\tb\\c d", false },
};

Written writeRows(std::size_t capacity, bool colour, bool wholeRows)
{
    BlockChannel channel;
    Written written;
    {
        OutputBuffer out(channel, capacity);
        TextWriter writer(out, colour, [&](const std::string &line) { written.reasons.push_back(line); });
        StreamingGrid streaming(writer);
        CellByCell cells(streaming);
        ResultLedger ledger(wholeRows ? static_cast<ResultGrid &>(streaming) : cells);
        ledger.StartRun();
        const FailureReason why { FailureReason::Kind::Missing, "nothing there", {}, -1, -1 };
        for (int round = 0; round < 3; ++round) {
            for (const RowCase &row : kRows)
                ledger.AddResultRow(row.status, row.text, row.withReason ? &why : nullptr);
        }
        out.Flush();
    }
    written.blocks = channel.blocks;
    return written;
}

struct BlockCase {
    std::size_t capacity;
    bool colour;
};

class StreamingRows : public testing::TestWithParam<BlockCase> { };

TEST_P(StreamingRows, WholeRowsWriteWhatCellsWrite)
{
    const Written cells = writeRows(GetParam().capacity, GetParam().colour, false);
    const Written whole = writeRows(GetParam().capacity, GetParam().colour, true);
    EXPECT_EQ(whole.blocks, cells.blocks);
    EXPECT_EQ(whole.reasons, cells.reasons);
    // And the rows are there: every block joined is the plain text.
    std::string joined;
    for (const std::string &block : whole.blocks)
        joined += block;
    const std::string red = GetParam().colour ? "\x1b[31mERROR\x1b[0m" : "ERROR";
    const std::string head = "OK\tbin\\demo.exe\n" + red + "\tbin\\gone.dll\n";
    EXPECT_EQ(joined.substr(0, head.size()), head);
    EXPECT_EQ(whole.reasons.size(), 6u); // two ERROR rows with a reason a round
}

// Block sizes that put a row's end, its tab or its line end at a block's
// edge, one smaller than the longest row, and the checker's own.
INSTANTIATE_TEST_SUITE_P(Blocks, StreamingRows,
    testing::Values(BlockCase { 1, false }, BlockCase { 2, false }, BlockCase { 3, false }, BlockCase { 7, false },
        BlockCase { 16, false }, BlockCase { 17, false }, BlockCase { 18, true }, BlockCase { 23, false },
        BlockCase { 24, true }, BlockCase { 64 * 1024, false }, BlockCase { 64 * 1024, true }),
    [](const testing::TestParamInfo<BlockCase> &info) {
        return "Of" + std::to_string(info.param.capacity) + (info.param.colour ? "Colour" : "Plain");
    });

// What a row checked reaches the JSON rows by either route, and a row told
// without it is a file at its text.
TEST(StreamingRowSubjects, CellsCarryTheSubjectWholeRowsDo)
{
    const auto write = [](bool wholeRows) {
        BlockChannel channel;
        {
            OutputBuffer out(channel);
            JsonLinesWriter writer(out);
            StreamingGrid streaming(writer);
            CellByCell cells(streaming);
            ResultLedger ledger(wholeRows ? static_cast<ResultGrid &>(streaming) : cells);
            ledger.StartRun();
            const FailureReason why { FailureReason::Kind::Missing, {}, {}, -1, -1 };
            const std::string folder = "\\bin";
            ledger.AddResultRow(
                kStatusFalse, folder + "(n)", &why, RowSubject { RowSubject::Check::FileCount, folder, 0 });
            ledger.AddResultRow(
                kStatusTrue, "m.xml(7)", nullptr, RowSubject { RowSubject::Check::Manifest, "m.xml", 7 });
            ledger.AddResultRow(kStatusTrue, "\\bin\\a.dll");
        }
        std::string joined;
        for (const std::string &block : channel.blocks)
            joined += block;
        return joined;
    };
    const std::string whole = write(true);
    EXPECT_EQ(write(false), whole);
    EXPECT_EQ(whole,
        "{\"type\":\"row\",\"status\":\"ERROR\",\"text\":\"\\\\bin(n)\",\"check\":\"count\",\"path\":\"bin\","
        "\"reason\":{\"kind\":\"missing\"}}\n"
        "{\"type\":\"row\",\"status\":\"OK\",\"text\":\"m.xml(7)\",\"check\":\"manifest\",\"path\":\"m.xml\",\"line\":"
        "7}\n"
        "{\"type\":\"row\",\"status\":\"OK\",\"text\":\"\\\\bin\\\\a.dll\",\"check\":\"file\",\"path\":\"bin/"
        "a.dll\"}\n");
}

} // namespace
} // namespace tessarin::test
