/*
 * Checks that a filter string of label and pattern parts split at "|" becomes one "label
 * (patterns)" entry a pair, with ";" between patterns turned into a space. A label left without a
 * pattern is dropped, and an empty string gives an empty list.
 */
#include "DialogFilter.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

struct FilterCase {
    const char *filter;
    QStringList nameFilters;
};

class DialogFilterTest : public ::testing::TestWithParam<FilterCase> { };

TEST_P(DialogFilterTest, PairsBecomeNameFilters)
{
    EXPECT_EQ(NameFiltersFromFilter(QString::fromUtf8(GetParam().filter)), GetParam().nameFilters);
}

INSTANTIATE_TEST_SUITE_P(Filters, DialogFilterTest,
    ::testing::Values(FilterCase { "xml|*.xml", { QStringLiteral("xml (*.xml)") } },
        FilterCase {
            "文本|*.txt;*.log|全部|*.*", { QStringLiteral("文本 (*.txt *.log)"), QStringLiteral("全部 (*.*)") } },
        FilterCase { "xml|*.xml|dangling", { QStringLiteral("xml (*.xml)") } }, FilterCase { "", {} }));

} // namespace
} // namespace tessarin
