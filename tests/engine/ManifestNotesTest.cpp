// What a manifest checks less than it seems to: the lines the reader passes
// over although they hold its tag words, and the files a failed count found
// that no file line listed.
#include "EngineHarness.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

struct NoteCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<ShownRow> rows; // unchanged by the notes
    std::vector<std::pair<std::int64_t, NoteKind>> notes; // line number, kind
};

void PrintTo(const NoteCase &c, std::ostream *out)
{
    *out << c.name;
}

class ManifestNotesTest : public testing::TestWithParam<NoteCase> {
protected:
    void SetUp() override
    {
        tree.file("bin/a.dll");
        tree.file("a.dll");
    }

    TempTree tree;
    TempTree manifests;
    EngineHarness harness;
};

TEST_P(ManifestNotesTest, TellsEachPassedOverLineByNumber)
{
    const NoteCase &c = GetParam();
    std::vector<ManifestNote> notes;
    harness.engine.SetNoteHandler([&](const ManifestNote &note) { notes.push_back(note); });
    const std::string manifest = manifests.file("m.xml", joinLines(c.lines)).string();
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows(), c.rows);
    ASSERT_EQ(notes.size(), c.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].lineNumber, c.notes[i].first) << i;
        EXPECT_EQ(notes[i].kind, c.notes[i].second) << i;
        EXPECT_EQ(notes[i].lineText, c.lines[static_cast<std::size_t>(c.notes[i].first - 1)]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ManifestNotesTest,
    testing::Values(NoteCase { "IndentedFileLine",
                        { "<?xml version='1.0'?>", "<FolerName name='bin' count='1'>",
                            "  <fileName>gone.dll</fileName>", "<fileName>a.dll</fileName>", "</folerName>" },
                        { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\a.dll)" } }, { { 3, NoteKind::IndentedFileLine } } },
        NoteCase { "TabIndentedFileLine", { "\t<fileName>a.dll</fileName>", "<fileName>a.dll</fileName>" },
            { { "OK", R"(\\a.dll)" } }, { { 1, NoteKind::IndentedFileLine } } },
        // The folder is never entered: its file is probed one level up.
        NoteCase { "UsualFolderSpelling",
            { "<FolderName name='bin' count='1'>", "<fileName>a.dll</fileName>", "</FolderName>" },
            { { "OK", R"(\\a.dll)" } }, { { 1, NoteKind::FolderNameSpelling }, { 3, NoteKind::FolderNameSpelling } } },
        // A close line with blanks around it closes nothing.
        NoteCase { "CloseLineWithBlanks",
            { "<FolerName name='bin' count='1'>", "<fileName>a.dll</fileName>", "  </folerName>", "</folerName> ",
                "<fileName>a.dll</fileName>" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\a.dll)" }, { "OK", R"(\bin\a.dll)" } },
            { { 3, NoteKind::PassedOver }, { 4, NoteKind::PassedOver } } },
        // A count the reader does not read checks nothing: told, rows unchanged.
        NoteCase { "DoubleQuotedCount",
            { "<FolerName name=\"bin\" count=\"2\">", "<fileName>a.dll</fileName>", "</folerName>" },
            { { "OK", R"(\bin\a.dll)" } }, { { 1, NoteKind::CountNotRead } } },
        NoteCase { "UnquotedCountBeforeTheName",
            { "<FolerName COUNT = 2 name=\"bin\">", "<fileName>a.dll</fileName>", "</folerName>" },
            { { "OK", R"(\bin\a.dll)" } }, { { 1, NoteKind::CountNotRead } } },
        // No count at all, the way to check none; or count= only in the name or in another word.
        NoteCase { "FolderWithoutCountDrawsNone",
            { "<FolerName name=\"bin\">", "<fileName>a.dll</fileName>", "</folerName>",
                "<FolerName name=\"bin\" discount=\"2\">", "<fileName>a.dll</fileName>", "</folerName>",
                "<FolerName name=\"x count=1\">", "</folerName>" },
            { { "OK", R"(\bin\a.dll)" }, { "OK", R"(\bin\a.dll)" } }, {} },
        NoteCase { "OtherMarkupDrawsNone",
            { "<?xml version='1.0'?>", "<!-- files -->", "<manifest>", "", "<fileName>a.dll</fileName>",
                "</manifest>" },
            { { "OK", R"(\\a.dll)" } }, {} }),
    [](const testing::TestParamInfo<NoteCase> &info) { return std::string(info.param.name); });

// The files of a folder whose count failed, less those its file lines named
// (plainly or by a pattern), told against the count's row when the reader
// leaves the folder, or reaches the manifest's end inside it.
TEST(UnlistedFiles, ToldForAFailedCountOnceTheFolderIsLeft)
{
    TempTree tree;
    tree.file("bin/a.dll");
    tree.file("bin/b.dll");
    tree.file("bin/notes.txt");
    tree.file("bin/sub/c.dll");
    tree.file("lib/x.so");
    tree.file("lib/y.so");
    TempTree manifests;
    const std::string manifest = manifests
                                     .file("m.xml",
                                         joinLines({ "<FolerName name='bin' count='2'>", "<fileName>a.dll</fileName>",
                                             "<FolerName name='sub' count='1'>", "<fileName>b.dll</fileName>",
                                             "</folerName>", "<fileName>*.txt</fileName>", "</folerName>",
                                             "<FolerName name='lib' count='1'>", "<fileName>x.so</fileName>" }))
                                     .string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    ASSERT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "ERROR", R"(\bin)" + S }, { "OK", R"(\bin\a.dll)" }, { "OK", R"(\bin\sub)" + S },
            { "ERROR", R"(\bin\sub\b.dll)" }, { "OK", R"(\bin\*.txt)" }, { "ERROR", R"(\lib)" + S },
            { "OK", R"(\lib\x.so)" } }));
    EXPECT_EQ(harness.reasons(),
        (std::vector<std::string> { "count-differs 2/3", "", "", "missing", "", "count-differs 1/2", "" }));
    // b.dll was named only inside sub, so bin still lacks a line for it.
    EXPECT_EQ(harness.grid.row(1).unlisted, std::vector<std::string> { "b.dll" });
    EXPECT_TRUE(harness.grid.row(3).unlisted.empty());
    EXPECT_EQ(harness.grid.row(6).unlisted, std::vector<std::string> { "y.so" });
}

} // namespace
} // namespace tessarin::test
