// The manifest reader over a real tree and real manifest files.
#include "EngineHarness.h"
#include "PlatformError.h"
#include "TempTree.h"
#include "TestPlatform.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

using namespace std::string_literals;

// Ends a folder's count row after its path, which tells that row from a file row: "\bin" plus this
// is the count of bin, "\bin\demo.exe" a file in it.
const std::string S = "(文件个数)";

// One manifest and the rows it must give. The line end comes last and has a default, so a case
// that doesn't care about it stops after its rows; LfLineEnds and CrLineEnds add a fourth value.
struct ReaderCase {
    const char *name;
    std::vector<std::string> lines;
    // Expected rows; "@" in a text stands for the manifest's path.
    std::vector<ShownRow> rows;
    std::string lineEnd = "\r\n";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase. Without it a failed case would be printed as raw bytes instead of its name.
void PrintTo(const ReaderCase &c, std::ostream *out)
{
    *out << c.name;
}

// bin holds two files and a folder; "2" holds two files.
class ManifestReaderTest : public testing::TestWithParam<ReaderCase> {
protected:
    // The cases' counts rest on this layout, so a file added here can turn an OK count into an
    // ERROR. A count takes in the files directly inside a folder: bin matches 2 through demo.exe
    // and demo.cfg, while plugins and its core.dll add nothing. The folder "2" is there for lines
    // whose count is read as the name, which then finds a real folder.
    void SetUp() override
    {
        tree.file("bin/demo.exe", "x");
        tree.file("bin/demo.cfg");
        tree.file("bin/plugins/core.dll");
        tree.file("2/x");
        tree.file("2/y");
        tree.file("top/readme.txt");
        tree.file("a.txt");
        tree.file("中文/说明.txt");
        tree.file("\xff.dat");
    }

    // Returns the path that replaces "@" in the expected rows. The manifest goes into a tree of
    // its own, so it is never among the files being checked.
    std::string writeManifest(const std::string &content) { return manifests.file("Test.xml", content).string(); }

    TempTree tree;
    TempTree manifests;
    // GoogleTest builds a new fixture for each case, so rows and stops don't carry over from one
    // case to the next.
    EngineHarness harness;
};

// Writes the case's lines to disk, runs the engine over the tree and compares the full list of
// rows. A row too many, a row missing and two rows swapped all fail.
TEST_P(ManifestReaderTest, RecordsRowsInManifestOrder)
{
    const ReaderCase &c = GetParam();
    const std::string manifest = writeManifest(joinLines(c.lines, c.lineEnd));
    std::vector<ShownRow> expected = c.rows;
    // The manifest's path is known once the file is written, so the placeholder is filled in here:
    // "@(第1行格式错误)" becomes the path followed by "(第1行格式错误)".
    for (ShownRow &row : expected) {
        // front() on an empty string is undefined, so an expected row must have some text.
        if (row.text.front() == '@')
            row.text = manifest + row.text.substr(1);
    }
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows(), expected);
}

// Enters bin, then plugins inside it, and leaves plugins before demo.cfg, so that file is looked
// for in bin again. The indented folder line is read like any other, unlike an indented file line.
const std::vector<std::string> kDemo = {
    "<?xml version='1.0'?>",
    "<FolerName name='bin' count='2'>",
    "<fileName>demo.exe</fileName>",
    "    <FolerName name='plugins' count='1'>",
    "<fileName>core.dll</fileName>",
    "</folerName>",
    "<fileName>demo.cfg</fileName>",
    "</folerName>",
};
// Eight lines give five rows, two counts and three files. The XML declaration and the two close
// lines record nothing.
const std::vector<ShownRow> kDemoRows = {
    { "OK", R"(\bin)" + S },
    { "OK", R"(\bin\demo.exe)" },
    { "OK", R"(\bin\plugins)" + S },
    { "OK", R"(\bin\plugins\core.dll)" },
    { "OK", R"(\bin\demo.cfg)" },
};

// File names are cut by position: 10 characters for "<fileName>" in front and 11 for "</fileName>"
// behind, whatever really stands there. "<fileName>demo.exe</fileName> " has 30 characters, so 9
// are left and the name is "demo.exe<"; at 21 the name is empty, and below 21 the reading stops. A
// count's closing quote may have one or two characters after it, but three stop the reading. In
// the last two cases the name's opening quote sits at index 10 + 32760 + 5 = 32775, past the
// limit, and at 32755, within it.
INSTANTIATE_TEST_SUITE_P(Lines, ManifestReaderTest,
    testing::Values(ReaderCase { "WorkedExample", kDemo, kDemoRows },
        ReaderCase { "LfLineEnds", kDemo, kDemoRows, "\n" }, ReaderCase { "CrLineEnds", kDemo, kDemoRows, "\r" },
        ReaderCase { "EmptyManifest", {}, {} },
        ReaderCase { "FolderLineIndentedByTab",
            { "\t<FolerName name='bin' count='2'>", "<fileName>demo.exe</fileName>" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\demo.exe)" } } },
        // The first "<" begins a comment, so no folder is entered and the file
        // lies directly under the root, after two separators.
        ReaderCase { "CommentBeforeTag", { "<!-- c --><FolerName name='bin' count='2'>", "<fileName>a.txt</fileName>" },
            { { "OK", R"(\\a.txt)" } } },
        ReaderCase { "TagWordsInAnyCase",
            { "<FOLERNAME NAME='bin' COUNT='2'>", "<FILENAME>demo.exe</FILENAME>", "</FOLERNAME>",
                "<fIlEnAmE>a.txt</fIlEnAmE>" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\demo.exe)" }, { "OK", R"(\\a.txt)" } } },
        ReaderCase { "DoubleQuotesOnlyCarryNoCount",
            { R"(<FolerName name="bin" count="2">)", "<fileName>demo.exe</fileName>" },
            { { "OK", R"(\bin\demo.exe)" } } },
        // Single quotes anywhere win: the count's quotes delimit the name.
        ReaderCase { "SingleQuotesTakePrecedence",
            { R"(<FolerName name="bin" count='2'>)", "<fileName>demo.exe</fileName>" },
            { { "OK", R"(\2)" + S }, { "ERROR", R"(\2\demo.exe)" } } },
        ReaderCase { "DigitNameWithoutCountIsItsOwnCount", { "<FolerName name='2'>" }, { { "OK", R"(\2)" + S } } },
        ReaderCase { "NameWithoutCountEndsReading", { "<FolerName name='bin'>", "<fileName>demo.exe</fileName>" },
            { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase {
            "CountBeforeSlashAndBracket", { "<FolerName name='bin' count='2'/>" }, { { "OK", R"(\bin)" + S } } },
        ReaderCase {
            "CountBeforeBracketAndBlank", { "<FolerName name='bin' count='2'> " }, { { "OK", R"(\bin)" + S } } },
        ReaderCase { "ThreeCharactersAfterCountEnd", { "<FolerName name='bin' count='2' />" },
            { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase {
            "LineEndingInQuoteTwoDigits", { "<FolerName name='bin' count='12'" }, { { "ERROR", R"(\bin)" + S } } },
        ReaderCase {
            "LineEndingInQuoteOneDigit", { "<FolerName name='bin' count='2'" }, { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase { "CountWithBlanksAndSign", { "<FolerName name='bin' count=' +2 '>" }, { { "OK", R"(\bin)" + S } } },
        ReaderCase {
            "NegativeCountNeverMatches", { "<FolerName name='bin' count='-1'>" }, { { "ERROR", R"(\bin)" + S } } },
        ReaderCase { "CountAbove32767", { "<?xml?>", "<FolerName name='bin' count='32768'>" },
            { { "ERROR", "@(第2行格式错误)" } } },
        ReaderCase { "CountNotANumber", { "<FolerName name='bin' count='2x'>" }, { { "ERROR", "@(第1行格式错误)" } } },
        // The name read as the count: the rows are those of any count that is no number.
        ReaderCase {
            "NameInSingleQuotesWithoutCount", { "<FolerName name='bin'>" }, { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase { "EmptyCount", { "<FolerName name='bin' count=''>" }, { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase { "OneQuoteOnly", { "<FolerName name='bin>" }, { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase { "NoQuotes", { "<FolerName>" }, { { "ERROR", "@(第1行格式错误)" } } },
        // A name with "\" enters two levels; one close leaves only the last.
        ReaderCase { "NameWithBackslash",
            { R"(<FolerName name='bin\plugins' count='1'>)", "</folerName>", "<fileName>demo.exe</fileName>" },
            { { "OK", R"(\bin\plugins)" + S }, { "OK", R"(\bin\demo.exe)" } } },
        ReaderCase { "CloseWithBlankPassedOver",
            { "<FolerName name='bin' count='2'>", "<FolerName name='plugins' count='1'>", " </folerName>",
                "<fileName>core.dll</fileName>" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\bin\plugins)" + S }, { "OK", R"(\bin\plugins\core.dll)" } } },
        // Closing the top folder returns to the root; a close with none open stays there.
        ReaderCase { "CloseAtTopReturnsToRoot",
            { "<FolerName name='bin' count='2'>", "</folerName>", "<FolerName name='top' count='1'>", "</folerName>",
                "</folerName>", "<fileName>a.txt</fileName>" },
            { { "OK", R"(\bin)" + S }, { "OK", R"(\top)" + S }, { "OK", R"(\\a.txt)" } } },
        // Each file takes the folder it is read in, right after a count or a close.
        ReaderCase { "FilesTakeTheFolderOfTheirLine",
            { "<FolerName name='2' count='2'>", "<fileName>x</fileName>", "<fileName>y</fileName>", "</folerName>",
                "<fileName>a.txt</fileName>", "<FolerName name='top' count='1'>", "<fileName>readme.txt</fileName>",
                "</folerName>", "<FolerName name='bin' count='2'>", "<FolerName name='plugins' count='1'>",
                "<fileName>core.dll</fileName>", "</folerName>", "<fileName>demo.cfg</fileName>" },
            { { "OK", R"(\2)" + S }, { "OK", R"(\2\x)" }, { "OK", R"(\2\y)" }, { "OK", R"(\\a.txt)" },
                { "OK", R"(\top)" + S }, { "OK", R"(\top\readme.txt)" }, { "OK", R"(\bin)" + S },
                { "OK", R"(\bin\plugins)" + S }, { "OK", R"(\bin\plugins\core.dll)" }, { "OK", R"(\bin\demo.cfg)" } } },
        ReaderCase { "IndentedFileLinePassedOver", { "  <fileName>demo.exe</fileName>" }, {} },
        ReaderCase { "FileLineCutByPosition", { "<FolerName name='bin' count='2'>", "<fileName>demo.exe</fileName> " },
            { { "OK", R"(\bin)" + S }, { "ERROR", R"(\bin\demo.exe<)" } } },
        ReaderCase { "LongerElementNameIsFileLine", { "<fileNames>x</fileNames>" }, { { "ERROR", R"(\\>x<)" } } },
        ReaderCase { "FileLineOf21CharactersHasEmptyName", { "<fileName></fileName>" }, { { "ERROR", R"(\\)" } } },
        ReaderCase { "FileLineShorterThan21", { "<fileName>a</file>" }, { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase { "PlainTextEndsReading", { "<?xml version='1.0'?>", "plain text", "<fileName>a.txt</fileName>" },
            { { "ERROR", "@(第2行格式错误)" } } },
        // Empty and blank lines are passed over but still counted.
        ReaderCase { "BlankLinesPassedOver",
            { "", "<fileName>a.txt</fileName>", "", " \t ", "<fileName>a.txt</fileName>", "", "oops" },
            { { "OK", R"(\\a.txt)" }, { "OK", R"(\\a.txt)" }, { "ERROR", "@(第7行格式错误)" } } },
        // Lengths count characters: 23 bytes but 19 characters is too short.
        ReaderCase { "PositionsCountCharacters", { "<fileName>中文\\说明.txt</fileName>", "<fileName>中文</file>" },
            { { "OK", R"(\\中文\说明.txt)" }, { "ERROR", "@(第2行格式错误)" } } },
        // The kernel would read a path only up to a NUL: such a path names nothing.
        ReaderCase { "NulByteNamesNothing",
            { "<FolerName name='bin\0z' count='2'>"s, "</folerName>", "<fileName>a.txt\0x</fileName>"s },
            { { "ERROR", "\\bin\0z"s }, { "ERROR", "\\\\a.txt\0x"s } } },
        ReaderCase {
            "UndecodableByteReachesFileSystem", { "<fileName>\xff.dat</fileName>" }, { { "OK", "\\\\\xff.dat" } } },
        ReaderCase { "NameQuoteBeyond32767", { "<FolerName" + std::string(32760, ' ') + "name='bin' count='2'>" },
            { { "ERROR", "@(第1行格式错误)" } } },
        ReaderCase { "NameQuoteWithin32767", { "<FolerName" + std::string(32740, ' ') + "name='bin' count='2'>" },
            { { "OK", R"(\bin)" + S } } }),
    [](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

// A manifest that can't be read gives one ERROR row with its path, a red summary and a stop
// reason, rather than an exception.
TEST(ManifestReaderFile, UnreadableManifestRecordsOneRow)
{
    TempTree tree;
    tree.folder("folder.xml");
    // Three ways to fail that must look alike: a path that doesn't exist, a folder with a
    // manifest's name, and a device that exists but is no regular file.
    const std::vector<std::string> paths = {
        (tree.root() / "missing.xml").string(),
        (tree.root() / "folder.xml").string(),
        NullDevicePath(),
    };
    for (const std::string &path : paths) {
        // A new engine for each path, so the single row and the stop can only come from this run.
        EngineHarness harness;
        const RunSummary summary = harness.engine.Run(tree.rootText(), path);
        EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "ERROR", path + "(无法读取)" } })) << path;
        EXPECT_TRUE(summary.red);
        // ASSERT, not EXPECT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(harness.engine.Reader().LastStop().has_value());
        EXPECT_EQ(harness.engine.Reader().LastStop()->reason, StopReason::Unreadable);
    }
}

TEST(ManifestReaderFile, StopNamesLineAndReason)
{
    TempTree tree;
    const std::string manifest
        = tree.file("m.xml", joinLines({ "<?xml?>", "", "<FolerName name='x' count='y'>" })).string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    const auto &stop = harness.engine.Reader().LastStop();
    ASSERT_TRUE(stop.has_value());
    // Lines count from 1 and the empty second line counts too, so the folder line is the third.
    EXPECT_EQ(stop->lineNumber, 3);
    EXPECT_EQ(stop->reason, StopReason::CountNotANumber);
    // The text is the line as written, without its line end.
    EXPECT_EQ(stop->lineText, "<FolerName name='x' count='y'>");
}

// A line longer than any manifest line can be stops the reading there, so a
// file without line ends is not held whole.
TEST(ManifestReaderFile, OverlongLineEndsReading)
{
    TempTree tree;
    tree.file("a.txt");
    // The second line is "<" and 3 << 20 = 3145728 more characters. It starts like markup and
    // holds no tag word, so at a usual length it would be passed over; its length alone stops the
    // reading.
    const std::string manifest
        = tree.file("m.xml",
                  "<fileName>a.txt</fileName>\n<" + std::string(3 << 20, 'x') + "\n<fileName>a.txt</fileName>\n")
              .string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    // The file line after the long one gets no row, which shows that the reader doesn't skip ahead
    // and go on.
    EXPECT_EQ(
        harness.rows(), (std::vector<ShownRow> { { "OK", R"(\\a.txt)" }, { "ERROR", manifest + "(第2行格式错误)" } }));
    ASSERT_TRUE(harness.engine.Reader().LastStop().has_value());
    // The row has the same wording as any badly formed line, so the reason is what tells the
    // length apart from a format error.
    EXPECT_EQ(harness.engine.Reader().LastStop()->reason, StopReason::LineTooLong);
    EXPECT_EQ(harness.engine.Reader().LastStop()->lineNumber, 2);
}

// A manifest far larger than one read chunk, with a CR LF split across chunks.
TEST(ManifestReaderFile, LongManifestReadToTheEnd)
{
    TempTree tree;
    tree.file("a.txt");
    std::string content;
    const std::string line = "<fileName>a.txt</fileName>";
    // Each line is 26 characters plus CR LF, 28 bytes, so the manifest comes to 280000 bytes.
    for (int i = 0; i < 10000; ++i)
        content += line + "\r\n";
    const std::string manifest = tree.file("m.xml", content).string();
    EngineHarness harness;
    const RunSummary summary = harness.engine.Run(tree.rootText(), manifest);
    // An exact count with no errors means that no line was lost, read twice or cut in two at a
    // chunk's edge.
    EXPECT_EQ(harness.engine.Ledger().intOkCount(), 10000);
    EXPECT_EQ(harness.engine.Ledger().intErrorCount(), 0);
    EXPECT_EQ(summary.text, "共检查文件数为：10000");
}

TEST(CheckFileFromText, ChecksEachLineBelowThePrefix)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    TempTree lists;
    // The windows' reader takes each line as it is stored, "./" too.
    const std::string list
        = lists
              .file("list.txt",
                  joinLines({ "", "bin\\demo.exe", "  ", "bin\\missing", "bin/demo.exe", "./bin/demo.exe" }, "\n"))
              .string();
    EngineHarness harness;
    // The call below is given a prefix but no root. The ledger needs the root first, because the
    // rows show the part of each path that follows it.
    harness.engine.Ledger().SetRootPath(tree.rootText());
    // Each line is put right behind the prefix, so the prefix has to bring its own separator.
    harness.engine.CheckFileFromText(list, tree.rootText() + "\\");
    // Six lines give four rows, as the empty and the blank line are passed over. Separators stay
    // as the line has them, so "bin/demo.exe" shows a slash after the prefix's backslash.
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", R"(\bin\demo.exe)" },
            { "ERROR", R"(\bin\missing)" },
            { "OK", R"(\bin/demo.exe)" },
            { "OK", R"(\./bin/demo.exe)" },
        }));
}

// The checker's reader takes paths as find and dir /s /b print them: the root
// in front, with either separator (and, where paths ignore case, in any
// case), or "./", is cut off.
TEST(CheckFileFromText, ListPathFormsCutTheRootOff)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    const std::string root = tree.rootText();
    std::string slashed = root;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string upper = root;
    // Changes ASCII letters only ('a' is 97, less 32 gives 65, 'A') and leaves the bytes of other
    // characters alone, so the path stays valid text.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    // A root without a lower-case letter would make the fifth list line equal to the first, and
    // the letter case would go untested.
    ASSERT_NE(upper, root);
    TempTree lists;
    const std::string list
        = lists
              .file("list.txt",
                  joinLines({ root + "\\bin\\demo.exe", slashed + "/bin/demo.exe", ".\\bin\\demo.exe", "./bin/demo.exe",
                                upper + "\\bin\\demo.exe", root + "\\bin\\gone.dll" },
                      "\r\n"))
              .string();
    EngineHarness harness;
    std::vector<ManifestNote> notes;
    harness.engine.SetNoteHandler([&notes](const ManifestNote &note) { notes.push_back(note); });
    // Has to be set before the run. Without it a leading "./" stays in the row, as the test above
    // expects.
    harness.engine.SetListPathForms(true);
    harness.engine.RunList(root, list);
    const bool ignoresCase = harness.services.fileSystem().PathsIgnoreCase();
    // Where case counts, the upper-case root isn't recognised. The whole line is then taken as a
    // path below the root, finds nothing, and shows in full in its ERROR row.
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", R"(\bin\demo.exe)" },
            { "OK", R"(\bin/demo.exe)" },
            { "OK", R"(\bin\demo.exe)" },
            { "OK", R"(\bin/demo.exe)" },
            ignoresCase ? ShownRow { "OK", R"(\bin\demo.exe)" }
                        : ShownRow { "ERROR", "\\" + upper + R"(\bin\demo.exe)" },
            { "ERROR", R"(\bin\gone.dll)" },
        }));
    // The root in other letters is elsewhere where case counts: one note.
    ASSERT_EQ(notes.size(), ignoresCase ? 0u : 1u);
    // Where case is ignored there is no note to look at. Otherwise the note belongs to the fifth
    // line; the sixth names a missing file but lies under the root, so it draws none.
    if (!notes.empty()) {
        EXPECT_EQ(notes[0].kind, NoteKind::ListOutsideRoot);
        EXPECT_EQ(notes[0].lineNumber, 5);
    }
}

// A list that names many files of one folder is answered from the folder's
// listing, and each row keeps the status a probe of its own gives it:
// files, names missing, a folder, a name in other letters.
TEST(CheckFileFromText, ListedFolderKeepsEachLinesStatus)
{
    TempTree tree;
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dat";
        // Leaves out f3, f13 and so on up to f93: ten names that are listed below but don't exist.
        if (i % 10 != 3)
            tree.file("many/" + name);
        lines.push_back("many/" + name);
    }
    tree.folder("many/sub");
    tree.file("many/Case.dat");
    tree.file("other/one.dat");
    // After the numbered names come a folder, a name in other letters, its exact spelling, a file
    // in another folder and a name already listed, which must get a row of its own again.
    for (const std::string extra : { "many/sub", "many/case.dat", "many/Case.dat", "other/one.dat", "many/f1.dat" })
        lines.push_back(extra);
    TempTree lists;
    const std::string list = lists.file("list.txt", joinLines(lines, "\n")).string();
    // The reference run, with a probe for each line. It can do without the list path forms, since
    // no line here starts with the root or "./".
    EngineHarness live(Backend::OneProbe);
    live.engine.RunList(tree.rootText(), list);
    EngineHarness harness;
    harness.engine.SetListPathForms(true);
    harness.engine.RunList(tree.rootText(), list);
    // Rows and reasons must both agree, so a line that fails for a different reason is noticed
    // even when its status is the same.
    EXPECT_EQ(harness.rows(), live.rows());
    EXPECT_EQ(harness.reasons(), live.reasons());
    // A fixed number, in case both runs go wrong in the same way: ten missing files, the folder,
    // and "many/case.dat" where case counts. That makes 12, or 11 where case is ignored.
    EXPECT_EQ(
        harness.engine.Ledger().intErrorCount(), 10 + 2 - (harness.services.fileSystem().PathsIgnoreCase() ? 1 : 0));
}

// Unlike an unreadable manifest, a missing list leaves no row behind. The caller gets the
// exception and has to report it.
TEST(CheckFileFromText, MissingListPassesTheErrorOut)
{
    TempTree tree;
    EngineHarness harness;
    EXPECT_THROW(
        harness.engine.CheckFileFromText((tree.root() / "none.txt").string(), tree.rootText() + "\\"), PlatformError);
    EXPECT_TRUE(harness.rows().empty());
}

} // namespace
} // namespace tessarin::test
