// Why a manifest's reading ended early, told on stderr in one line; the row
// and the exit status stay as they were. The texts are UTF-8; ProgramText
// spells them as the checker reads and writes them.
#include "RunProcess.h"
#include "TempTree.h"
#include "TestPlatform.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// Feeds the checker manifests that stop its reading and compares the single stderr line that gives
// the reason. Each table case writes its content to a scratch manifest, runs the checker, and
// checks the diagnostic and the stdout row separately. The plain tests at the end cover manifests
// that cannot be read at all, and one read to its end, where no such line may appear.
const std::string kChecker = TESSARIN_CHECK_PATH;

struct StopCase {
    const char *name;
    std::string content;
    std::string diagnostic; // after "tessarin-check: MANIFEST: "
    int lineNumber;
    std::string noteBefore {}; // the start of a note on the line, after "tessarin-check: MANIFEST: line N: "
};

// Prints the name alone; otherwise a failure could dump the content, which is 20 MiB in one case.
void PrintTo(const StopCase &c, std::ostream *out)
{
    *out << c.name;
}

class StopDiagnostics : public testing::TestWithParam<StopCase> { };

TEST_P(StopDiagnostics, OneLineNamesManifestLineAndReason)
{
    const StopCase &c = GetParam();
    TempTree tree;
    const std::string manifest = tree.file("m.xml", ProgramText(c.content)).string();
    const auto r = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(r.exitCode, 1);
    // A line whose bytes do not decode is noted first; the note's advice
    // names the platform's character set.
    const std::string stop = ProgramText("tessarin-check: " + manifest + ": " + c.diagnostic + "\n");
    if (c.noteBefore.empty()) {
        EXPECT_EQ(r.err, stop);
    } else {
        const std::string note
            = "tessarin-check: " + manifest + ": line " + std::to_string(c.lineNumber) + ": " + c.noteBefore;
        EXPECT_EQ(r.err.substr(0, note.size()), note) << r.err;
        EXPECT_EQ(r.err.find('\n') + 1 + stop.size(), r.err.size()) << r.err;
        EXPECT_TRUE(r.err.ends_with(stop)) << r.err;
    }
    const std::string row = ProgramText("ERROR\t" + manifest + "(第" + std::to_string(c.lineNumber) + "行格式错误)\n");
    EXPECT_EQ(r.out.substr(0, row.size()), row);
}

// A cut line keeps 77 columns and adds three dots, 80 in all.
const std::string k80 = std::string(77, 'x') + "...";

INSTANTIATE_TEST_SUITE_P(Reasons, StopDiagnostics,
    testing::Values(
        StopCase { "NoAngleBracket", "<?xml?>\r\nplain text\r\n", "line 2: the line has no \"<\": plain text", 2 },
        // A line of many megabytes stops the reading and is cut like any other.
        StopCase { "HugeLine", std::string(20 << 20, 'x') + "\n", "line 1: the line is longer than 1 MiB: " + k80, 1 },
        StopCase { "OneQuoteOnly", "<FolerName name='bin>\n",
            "line 1: the folder name has no closing quote: <FolerName name='bin>", 1 },
        StopCase { "CountNotANumber", "<?xml?>\r\n\r\n<FolerName name='x' count='y'>\r\n",
            "line 3: the count is not a number: <FolerName name='x' count='y'>", 3 },
        // The obvious way to drop a count leaves the name in single quotes.
        StopCase { "NameInSingleQuotesWithoutCount", "<?xml?>\r\n  <FolerName name='core'>\r\n",
            "line 2: a folder line without a count needs its name in double quotes (write it as   <FolerName "
            "name=\"core\">):   <FolerName name='core'>",
            2 },
        StopCase { "CountOutOfRange", "<FolerName name='x' count='40000'>\r\n",
            "line 1: the count is outside -32768..32767: <FolerName name='x' count='40000'>", 1 },
        StopCase { "CountQuoteMissing", "<FolerName name='bin' count='2' />\r\n",
            "line 1: the count has no closing quote: <FolerName name='bin' count='2' />", 1 },
        StopCase { "FileLineTooShort", "<fileName>a</file>\r\n",
            "line 1: the file line is shorter than 21 characters: <fileName>a</file>", 1 },
        StopCase { "NameQuoteBeyond32767", "<FolerName" + std::string(32760, ' ') + "name='bin' count='2'>\r\n",
            "line 1: a quote of the folder name stands beyond character 32767: <FolerName" + std::string(67, ' ')
                + "...",
            1 },
        // Long lines are cut; control characters cannot reach the terminal.
        StopCase { "LongLineCut", std::string(300, 'x') + "\r\n", "line 1: the line has no \"<\": " + k80, 1 },
        StopCase { "ControlCharactersShownEscaped", "a\x1b[31mred\x07\tb\xff\r\n",
            "line 1: the line has no \"<\": a\\x1B[31mred\\x07\\x09b\\xFF", 1,
            // The \xFF decodes neither in UTF-8 nor in code page 936.
            "the line's bytes do not decode in the locale's character set" },
        StopCase { "WideCharactersCountTwoColumns",
            std::string(50, 'a') + "中文中文中文中文中文中文中文中文中文" + "\r\n",
            "line 1: the line has no \"<\": " + std::string(50, 'a') + "中文中文中文中文中文中文中...", 1 }),
    [](const testing::TestParamInfo<StopCase> &info) { return std::string(info.param.name); });

TEST(StopDiagnostics, UnreadableManifest)
{
    TempTree tree;
    tree.folder("folder.xml");
    const std::string missing = (tree.root() / "none.xml").string();
    const auto r = RunProcess(kChecker, { tree.rootText(), missing });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), ProgramText("ERROR\t" + missing + "(无法读取)"));
    EXPECT_EQ(
        r.err, ProgramText("tessarin-check: " + missing + ": the file cannot be read (" + NoSuchFileWords() + ")\n"));

    const std::string folder = (tree.root() / "folder.xml").string();
    const auto f = RunProcess(kChecker, { tree.rootText(), folder });
    EXPECT_EQ(
        f.err, ProgramText("tessarin-check: " + folder + ": the file cannot be read (" + FolderAsFileWords() + ")\n"));
}

TEST(StopDiagnostics, NoneWhenReadToTheEnd)
{
    TempTree tree;
    const auto r = RunProcess(
        kChecker, { tree.rootText(), tree.file("m.xml", "<fileName>gone.txt</fileName>\r\n\r\n").string() });
    EXPECT_EQ(r.exitCode, 1);
    // Only the row's own reason.
    EXPECT_EQ(r.err, "tessarin-check: ERROR \\\\gone.txt: missing\n");
}

} // namespace
} // namespace tessarin::test
