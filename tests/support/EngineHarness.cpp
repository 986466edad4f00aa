#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace tessarin::test {

std::ostream &operator<<(std::ostream &out, const ShownRow &row)
{
    return out << '{' << row.status << ", \"" << row.text << "\"}";
}

std::vector<ShownRow> EngineHarness::rows() const
{
    std::vector<ShownRow> shown;
    for (std::int64_t i = 1; i < grid.Rows(); ++i) {
        const MemoryGrid::Row &row = grid.row(i);
        if (row.cells[1].text.empty() && row.cells[0].text.empty())
            continue;
        const bool ok = row.cells[1].text == "OK";
        EXPECT_EQ(row.cells[1].background, ok ? kColourWhite : kColourRed) << "row " << i;
        EXPECT_EQ(row.cells[0].background, MemoryGrid::kDefaultColour) << "row " << i;
        EXPECT_EQ(row.height, ResultLedger::kResultRowHeight) << "row " << i;
        shown.push_back({row.cells[1].text, row.cells[0].text});
    }
    return shown;
}

std::string joinLines(const std::vector<std::string> &lines, const std::string &lineEnd)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + lineEnd;
    return text;
}

} // namespace tessarin::test
