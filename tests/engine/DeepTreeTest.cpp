// Trees nested deeper than one system call can name are checked like any
// other; a manifest nested deeper than any tree is read within a bound.
#include "EngineHarness.h"
#include "TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

std::string withBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// More than twice the longest path the kernel takes in one call, so that
// the walk has to cut it more than once.
TEST(DeepTree, FilesAndCountsPastTheLengthOfOnePath)
{
    TempTree tree;
    const std::string chain = tree.deepFolders("deep", std::string(120, 'd'), 9000);
    tree.fileAt(chain + "/a.txt");
    tree.fileAt(chain + "/b.txt");
    tree.deepFolders(chain, "sub", chain.size() + 4);
    const std::string folder = withBackslashes(chain);
    TempTree manifests;
    const std::string manifest
        = manifests
              .file("Test.xml",
                  joinLines({ "<?xml version='1.0'?>", "<FolerName name='" + folder + "' count='2'>",
                      "<fileName>a.txt</fileName>", "<fileName>?.txt</fileName>", "<fileName>sub</fileName>",
                      "<fileName>missing.txt</fileName>", "<FolerName name='sub' count='0'>", "</folerName>",
                      "<FolerName name='none' count='0'>", "</folerName>", "</folerName>" }))
              .string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", "\\" + folder + S },
            { "OK", "\\" + folder + "\\a.txt" },
            { "OK", "\\" + folder + "\\?.txt" },
            { "ERROR", "\\" + folder + "\\sub" },
            { "ERROR", "\\" + folder + "\\missing.txt" },
            { "OK", "\\" + folder + "\\sub" + S },
            { "ERROR", "\\" + folder + "\\none" },
        }));
}

struct BoundCase {
    const char *name;
    std::string component; // each folder line's name
    std::size_t firstTooDeep; // 1-based: the folder line past the bound
    std::size_t levelsPerName = 1; // a close line leaves only one of them
};

void PrintTo(const BoundCase &c, std::ostream *out)
{
    *out << c.name;
}

class NestingBoundTest : public testing::TestWithParam<BoundCase> { };

// The folder line past the bound gets a note and the manifest's own row and
// is neither entered nor counted, nor are the lines inside it; once the
// nesting is back within the bound, the lines are read as before.
TEST_P(NestingBoundTest, PassesOverTheFoldersPastItAndReadsOn)
{
    const BoundCase &c = GetParam();
    const std::size_t within = c.firstTooDeep - 1;
    std::string deepest;
    for (std::size_t i = 0; i < within; ++i)
        deepest.append("\\").append(c.component);
    TempTree tree;
    tree.file("top.dll");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < within; ++i)
        lines.push_back("<FolerName name=\"" + c.component + "\">");
    lines.insert(lines.end(),
        { "<FolerName name='" + c.component + "' count='1'>", "<FolerName name='x' count='0'>",
            "<fileName>inside.dll</fileName>", "</folerName>", "</folerName>", "<fileName>in.dll</fileName>" });
    lines.insert(lines.end(), within * c.levelsPerName, "</folerName>");
    lines.emplace_back("<fileName>top.dll</fileName>");
    TempTree manifests;
    const std::string manifest = manifests.file("m.xml", joinLines(lines)).string();
    EngineHarness harness;
    std::vector<ManifestNote> notes;
    harness.engine.SetNoteHandler([&](const ManifestNote &note) { notes.push_back(note); });
    harness.engine.Run(tree.rootText(), manifest);

    const std::string line = std::to_string(c.firstTooDeep);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "ERROR", manifest + "(第" + line + "行格式错误)" },
            { "ERROR", deepest + "\\in.dll" }, { "OK", "\\\\top.dll" } }));
    EXPECT_EQ(harness.reasons().at(0).substr(0, 25 + line.size()), "bad-manifest (line " + line + ": the ");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::TooDeep);
    EXPECT_EQ(notes[0].lineNumber, static_cast<std::int64_t>(c.firstTooDeep));
    EXPECT_FALSE(harness.engine.Reader().LastStop().has_value());
}

INSTANTIATE_TEST_SUITE_P(Bounds, NestingBoundTest,
    testing::Values(BoundCase { "Levels", "a", ManifestReader::kMaxFolderLevels + 1 },
        // 164 names of 200 bytes and their separators pass 32,767 bytes.
        BoundCase { "PathBytes", std::string(200, 'n'), 164 },
        // A name of several levels counts each.
        BoundCase { "LevelsInOneName", "a\\b", ManifestReader::kMaxFolderLevels / 2 + 1, 2 }),
    [](const testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
