// The names a manifest line can carry, and that the reader reads the lines
// back to those very names, up to the longest line.
#include "ManifestLines.h"

#include "EngineHarness.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

std::string repeat(const std::string &piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct NameCase {
    const char *name;
    std::string text;
    bool folder;
    bool refused;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.name;
}

class ManifestNames : public testing::TestWithParam<NameCase> { };

TEST_P(ManifestNames, RefusedOnlyWhereTheReaderWouldMisread)
{
    const NameCase &c = GetParam();
    const char *problem
        = c.folder ? ManifestLines::FolderNameProblem(c.text, 5) : ManifestLines::FileNameProblem(c.text);
    EXPECT_EQ(problem != nullptr, c.refused) << (problem ? problem : "accepted");
}

// A folder line is 28 characters plus the name and the count's digits; a file
// line 21 plus the name. Lengths count characters, not bytes.
INSTANTIATE_TEST_SUITE_P(Rules, ManifestNames,
    testing::Values(NameCase { "PlainFolder", "bin", true, false },
        NameCase { "FolderWithDoubleQuote", "a\"b", true, false },
        NameCase { "FolderWithAngleBrackets", "<a>", true, false },
        NameCase { "FolderWithSingleQuote", "it's", true, true },
        NameCase { "FileWithSingleQuote", "it's", false, false }, NameCase { "FileWithWildcards", "a*?", false, false },
        NameCase { "FolderWithBackslash", "a\\b", true, true }, NameCase { "FileWithBackslash", "a\\b", false, true },
        NameCase { "FileWithLineFeed", "a\nb", false, true },
        NameCase { "FolderWithCarriageReturn", "a\rb", true, true },
        NameCase { "UndecodableBytes", "\xff\xfe", true, false },
        NameCase { "FileAtLongestLine", repeat("x", 32767 - 21), false, false },
        NameCase { "FileOneTooLong", repeat("x", 32767 - 20), false, true },
        NameCase { "WideFileAtLongestLine", repeat("中", 32767 - 21), false, false },
        NameCase { "FolderAtLongestLine", repeat("x", 32767 - 29), true, false },
        NameCase { "FolderOneTooLong", repeat("x", 32767 - 28), true, true }),
    [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST(ManifestLineCounts, CountsAboveSixteenBitsRefused)
{
    EXPECT_EQ(ManifestLines::CountProblem(0), nullptr);
    EXPECT_EQ(ManifestLines::CountProblem(32767), nullptr);
    EXPECT_NE(ManifestLines::CountProblem(32768), nullptr);
}

// The longest lines accepted above still read back to their names. No such
// folder or file exists, so the rows are errors, but their texts show the names.
TEST(ManifestLineCounts, LongestLinesReadBackToTheirNames)
{
    const std::string folder = repeat("f", 32767 - 29);
    const std::string file = repeat("中", 32767 - 21);
    ASSERT_EQ(ManifestLines::FolderOpen(folder, 5).size(), 32767u);
    TempTree tree;
    const std::string manifest
        = tree.file("m.xml",
                  std::string(ManifestLines::kFirstLine) + "\r\n" + ManifestLines::FolderOpen(folder, 5) + "\r\n"
                      + ManifestLines::File(file) + "\r\n" + std::string(ManifestLines::kFolderClose) + "\r\n")
              .string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_FALSE(harness.engine.Reader().LastStop().has_value());
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "ERROR", "\\" + folder }, { "ERROR", "\\" + folder + "\\" + file } }));
}

} // namespace
} // namespace tessarin::test
