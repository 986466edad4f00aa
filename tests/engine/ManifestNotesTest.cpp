// What a manifest checks less than it seems to: the lines the reader passes
// over although they hold its tag words, and the files a failed count found
// that no file line listed.
#include "EngineHarness.h"
#include "TempTree.h"
#include "TestPlatform.h"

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

// A window's run of a manifest that yields no check: one ERROR row names the
// manifest, as for one that cannot be read, and its reason gives the first
// line of each kind of note, so the grid says why it holds nothing else.
struct NoCheckCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<ShownRow> rows; // "@" stands for the manifest's path
    std::string reason; // of the last row; "" for none
    std::size_t notes = 0; // told to the caller's own handler
};

void PrintTo(const NoCheckCase &c, std::ostream *out)
{
    *out << c.name;
}

const std::string kNoChecks = "the manifest holds no line the reader checks";
const std::string kNoLines = kNoChecks + " (no <fileName> line, no <FolerName> line with a count)";
const std::string N = "(没有可检查的行)";

class NoCheckRowTest : public testing::TestWithParam<NoCheckCase> { };

TEST_P(NoCheckRowTest, NamesTheManifestAndItsFirstNotes)
{
    const NoCheckCase &c = GetParam();
    TempTree tree;
    tree.file("bin/a.dll");
    TempTree manifests;
    const std::string manifest = manifests.file("m.xml", joinLines(c.lines)).string();
    EngineHarness harness;
    std::vector<ManifestNote> told; // a handler of the caller's own still hears every note
    harness.engine.SetNoteHandler([&](const ManifestNote &note) { told.push_back(note); });
    harness.engine.SetNoCheckRow(true);
    // Twice: what one run saw is not carried into the next.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        told.clear();
        const RunSummary summary = harness.engine.Run(tree.rootText(), manifest);
        std::vector<ShownRow> expected = c.rows;
        for (ShownRow &row : expected) {
            if (row.text[0] == '@')
                row.text = manifest + row.text.substr(1);
        }
        EXPECT_EQ(harness.rows(), expected);
        const MemoryGrid::Row &last = harness.grid.row(harness.grid.Rows() - 1);
        if (c.reason.empty())
            continue;
        ASSERT_TRUE(last.reason.has_value());
        EXPECT_EQ(last.reason->kind, FailureReason::Kind::NoCheck);
        EXPECT_EQ(DescribeReason(*last.reason), c.reason);
        EXPECT_TRUE(summary.red);
        EXPECT_EQ(summary.text, "\r其中共有1处错误，请仔细检查。");
    }
    EXPECT_EQ(told.size(), c.notes);
}

const std::string kFolder = std::string("; line 1: ") + Describe(NoteKind::FolderNameSpelling);
const std::string kIndented = std::string("; line 2: ") + Describe(NoteKind::IndentedFileLine);
const std::string kLong(100, 'x');

INSTANTIATE_TEST_SUITE_P(Manifests, NoCheckRowTest,
    testing::Values(NoCheckCase { "UsualSpellingAndIndentedFileLines",
                        { "<FolderName name='bin'>", "  <fileName>a.dll</fileName>", "  <fileName>b.dll</fileName>",
                            "</FolderName>" },
                        { { "ERROR", "@" + N } },
                        kNoChecks + kFolder + ": <FolderName name='bin'> (1 more line like it)" + kIndented
                            + ":   <fileName>a.dll</fileName> (1 more line like it)",
                        4 },
        NoCheckCase { "EmptyFile", {}, { { "ERROR", "@" + N } }, kNoLines },
        NoCheckCase {
            "OnlyMarkup", { "<?xml version='1.0'?>", "<!-- none yet -->" }, { { "ERROR", "@" + N } }, kNoLines },
        // A folder line without a count checks nothing by itself.
        NoCheckCase {
            "FolderWithoutFiles", { "<FolerName name=\"bin\">", "</folerName>" }, { { "ERROR", "@" + N } }, kNoLines },
        // Enough of a long line to know it by.
        NoCheckCase { "LongLineCut", { "<FolderName name='" + kLong + "'>" }, { { "ERROR", "@" + N } },
            kNoChecks + kFolder + ": <FolderName name='" + kLong.substr(0, 42) + "...", 1 },
        // A manifest with checks, failed ones too, gets no such row.
        NoCheckCase { "OneFailedCheck", { "  <fileName>a.dll</fileName>", "<fileName>gone.dll</fileName>" },
            { { "ERROR", R"(\\gone.dll)" } }, "", 1 },
        // A stopped reading already has its row.
        NoCheckCase { "StoppedAtALine", { "no angle bracket" }, { { "ERROR", "@(第1行格式错误)" } }, "" }),
    [](const testing::TestParamInfo<NoCheckCase> &info) { return std::string(info.param.name); });

// The checker says so on stderr: its runs record no such row.
TEST(NoCheckRow, OffRecordsNothing)
{
    TempTree tree;
    TempTree manifests;
    const std::string manifest = manifests.file("m.xml", joinLines({ "<FolderName name='bin'>" })).string();
    EngineHarness harness;
    const RunSummary summary = harness.engine.Run(tree.rootText(), manifest);
    EXPECT_TRUE(harness.rows().empty());
    EXPECT_EQ(summary.text, "");
    EXPECT_FALSE(summary.red);
}

// A file the checks found is listed, whatever letter case its line spells it
// in, wherever the checks ignore case (Windows), and only there: a line that
// finds no file lists none either.
TEST(UnlistedFiles, MatchedWithLetterCaseAsTheChecksMatch)
{
    TempTree tree;
    tree.file("bin/A.DLL");
    tree.file("bin/b.DLL");
    tree.file("bin/c.dll");
    tree.file("bin/\xc3\x89t\xc3\xa9.ini"); // "Été.ini": letters outside ASCII
    tree.file("bin/notes.txt");
    TempTree manifests;
    const std::string manifest
        = manifests
              .file("m.xml",
                  joinLines({ "<FolerName name='bin' count='2'>", "<fileName>a.dll</fileName>",
                      "<fileName>*.dll</fileName>", "<fileName>\xc3\xa9T\xc3\x89.INI</fileName>", "</folerName>" }))
              .string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    const bool ignoreCase = NamesIgnoreCase();
    const std::string found = ignoreCase ? "OK" : "ERROR";
    ASSERT_EQ(harness.rows(),
        (std::vector<ShownRow> { { "ERROR", R"(\bin)" + S }, { found, R"(\bin\a.dll)" }, { "OK", R"(\bin\*.dll)" },
            { found, "\\bin\\\xc3\xa9T\xc3\x89.INI" } }));
    // Where case counts, "*.dll" matches only the name spelt so.
    const std::vector<std::string> unlisted = ignoreCase
        ? std::vector<std::string> { "notes.txt" }
        : std::vector<std::string> { "A.DLL", "b.DLL", "notes.txt", "\xc3\x89t\xc3\xa9.ini" };
    EXPECT_EQ(harness.grid.row(1).unlisted, unlisted);
}

} // namespace
} // namespace tessarin::test
