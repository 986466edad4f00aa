/*
 * Checks both edges of the grid's range checks. Accepted values must come back unchanged, while
 * each rejected one must throw with a message naming the value. A count above its limit is a
 * separate kind of error, so it is tested apart from the table.
 */
#include "GridBounds.h"

#include "CheckError.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace tessarin {
namespace {

// In range, each check hands its value back; outside it, the error says
// what was wrong with which value.
TEST(GridBoundsTest, InRangePassesAndOutsideSaysWhy)
{
    // Indexes run from 0 to count - 1: with 3 rows, 2 passes and 3 fails. Row counts run from 1 up
    // to and including the limit.
    EXPECT_EQ(CheckedGridRow(0, 3), 0);
    EXPECT_EQ(CheckedGridRow(2, 3), 2);
    EXPECT_EQ(CheckedGridCol(1, 2), 1);
    EXPECT_EQ(CheckedRowCount(1, 10), 1);
    EXPECT_EQ(CheckedRowCount(10, 10), 10);
    EXPECT_EQ(CheckedRowHeight(0), 0);
    EXPECT_EQ(CheckedColWidth(6700), 6700);

    struct Case {
        const char *message;
        std::function<void()> run;
    };
    const Case invalid[] = {
        { "grid row -1 is outside the grid", [] { CheckedGridRow(-1, 3); } },
        { "grid row 3 is outside the grid", [] { CheckedGridRow(3, 3); } },
        { "grid column 2 is outside the grid", [] { CheckedGridCol(2, 2); } },
        { "grid column -1 is outside the grid", [] { CheckedGridCol(-1, 2); } },
        { "grid row count 0 leaves no header row", [] { CheckedRowCount(0, 10); } },
        { "row height -1 is negative", [] { CheckedRowHeight(-1); } },
        { "column width -5 is negative", [] { CheckedColWidth(-5); } },
    };
    for (const Case &c : invalid) {
        try {
            c.run();
            // Reached only when the check let the value through; the loop then goes on to the next
            // case.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    EXPECT_THROW(CheckedRowCount(11, 10), OverflowError);
}

} // namespace
} // namespace tessarin
