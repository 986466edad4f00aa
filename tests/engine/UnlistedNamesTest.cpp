// Which of a folder's files none of its file lines names, plainly or by a
// pattern, under the rules of the search the checks ask.
#include "UnlistedNames.h"

#include <cctype>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// A search that finds nothing; its names keep their letter case.
class CaseSearch : public DirectorySearch {
public:
    std::string FindFirstFile(const std::string &) override { return {}; }
};

// As one that ignores the case of ASCII letters, the way a Windows search
// ignores every letter's.
class FoldingSearch final : public CaseSearch {
public:
    std::u32string NameKey(std::string_view name) const override
    {
        std::u32string key;
        for (const char c : name)
            key.push_back(static_cast<char32_t>(std::toupper(static_cast<unsigned char>(c))));
        return key;
    }
};

struct UnlistedCase {
    const char *name;
    std::vector<std::string> files; // in listing order
    std::vector<std::string> lines;
    std::vector<std::string> unlisted; // with letter case
    std::vector<std::string> unlistedIgnoringCase;
};

void PrintTo(const UnlistedCase &c, std::ostream *out)
{
    *out << c.name;
}

class UnlistedNamesTest : public testing::TestWithParam<UnlistedCase> { };

TEST_P(UnlistedNamesTest, LeavesTheFilesNoLineMatches)
{
    const UnlistedCase &c = GetParam();
    EXPECT_EQ(UnlistedNames(c.files, c.lines, CaseSearch {}), c.unlisted);
    EXPECT_EQ(UnlistedNames(c.files, c.lines, FoldingSearch {}), c.unlistedIgnoringCase);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnlistedNamesTest,
    testing::Values(
        // Sorted by bytes, whatever the listing's order; lines may repeat.
        UnlistedCase { "PlainNames", { "d.dll", "a.dll", "C.dll", "b.dll" }, { "b.dll", "b.dll", "c.DLL" },
            { "C.dll", "a.dll", "d.dll" }, { "a.dll", "d.dll" } },
        UnlistedCase { "NoLines", { "b", "a" }, {}, { "a", "b" }, { "a", "b" } },
        UnlistedCase { "StarListsAll", { "a", "B.txt", "" }, { "*" }, {}, {} },
        // A pattern's fixed head is looked up in the name: one longer than the
        // name, the same as the name, and a head shared by two patterns of
        // which only the second matches.
        UnlistedCase { "PatternHeads", { "lib", "libfoo.so.1", "libfoo.so.12", "libx.so", "lib.y", "LIBX.SO" },
            { "libfoo.so.?", "lib*.so", "lib*.y" }, { "LIBX.SO", "lib", "libfoo.so.12" }, { "lib", "libfoo.so.12" } },
        UnlistedCase {
            "QuestionMarkFirst", { "a.txt", "ab.txt", "A.TXT" }, { "?.txt" }, { "A.TXT", "ab.txt" }, { "ab.txt" } },
        // Patterns of every head length at once, each name tried against all
        // of those it may begin with.
        UnlistedCase { "ManyHeads", { "x1", "xy2", "xyz3", "w" }, { "x?", "xy*3", "xyz*", "*2" }, { "w" }, { "w" } },
        // Brackets are no wildcards: the line names itself.
        UnlistedCase { "BracketsAreLiteral", { "[a].txt", "a.txt" }, { "[a].txt" }, { "a.txt" }, { "a.txt" } }),
    [](const testing::TestParamInfo<UnlistedCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
