// The manifest's line grammar on its own: lines in, what they ask out, with
// no file, no tree and no reader around them.
#include "LineParser.h"

#include <gtest/gtest.h>
#include <optional>

namespace tessarin::test {
namespace {

const std::string kRoot = "R\\";

// What the last of a case's lines asks, after the lines before it were
// parsed into the same ParsedLine, as the readers reuse theirs.
struct Asked {
    bool used = false;
    bool file = false;
    bool count = false;
    bool close = false;
    std::string path {}; // of a file line
    std::string countPath {}; // of a count
    std::int16_t expected = 0;
    std::string folderAfter {}; // the reader's folder after the line
    bool tooDeep = false;
    bool countUnread = false;
    bool blank = false;
};

struct GrammarCase {
    const char *name;
    std::vector<std::string> lines;
    Asked asked;
    std::optional<StopReason> stop {}; // the last line ends the reading so
    std::string detail {};
};

void PrintTo(const GrammarCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string nested(std::size_t levels)
{
    std::string name = "a";
    for (std::size_t i = 1; i < levels; ++i)
        name += "\\a";
    return name;
}

class LineGrammar : public testing::TestWithParam<GrammarCase> { };

TEST_P(LineGrammar, ReadsWhatTheLineAsks)
{
    const GrammarCase &c = GetParam();
    ParsedLine line;
    std::string folder;
    LineParser::FolderDepth depth;
    std::optional<LineParser::FormatError> stop;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        line.Reset();
        line.text = c.lines[i];
        try {
            LineParser::ParseLine(line, folder, depth, kRoot);
        } catch (const LineParser::FormatError &error) {
            ASSERT_EQ(i + 1, c.lines.size()) << "an earlier line ended the reading";
            stop = error;
        }
    }
    EXPECT_EQ(line.used, c.asked.used);
    EXPECT_EQ(line.file, c.asked.file);
    EXPECT_EQ(line.count, c.asked.count);
    EXPECT_EQ(line.close, c.asked.close);
    if (c.asked.file) {
        EXPECT_EQ(line.path, c.asked.path);
        EXPECT_EQ(line.name(), c.asked.path.substr(c.asked.path.rfind('\\') + 1));
    }
    if (c.asked.count) {
        EXPECT_EQ(line.countPath, c.asked.countPath);
        EXPECT_EQ(line.expected, c.asked.expected);
    }
    EXPECT_EQ(folder, c.asked.folderAfter);
    EXPECT_EQ(line.tooDeep, c.asked.tooDeep);
    EXPECT_EQ(line.countUnread, c.asked.countUnread);
    EXPECT_EQ(line.blank, c.asked.blank);
    ASSERT_EQ(stop.has_value(), c.stop.has_value());
    if (stop) {
        EXPECT_EQ(stop->reason, *c.stop);
        EXPECT_EQ(stop->detail, c.detail);
    }
}

const std::string kBin = "<FolerName name='bin' count='2'>";
const std::string kClose = "</folerName>";

INSTANTIATE_TEST_SUITE_P(Lines, LineGrammar,
    testing::Values(GrammarCase { "FileAtRoot", { "<fileName>a.txt</fileName>" },
                        { .used = true, .file = true, .path = "R\\\\a.txt" } },
        GrammarCase { "CountedFolder", { kBin },
            { .used = true, .count = true, .countPath = "R\\bin", .expected = 2, .folderAfter = "bin" } },
        GrammarCase { "FileInFolder", { kBin, "<fileName>demo.exe</fileName>" },
            { .used = true, .file = true, .path = "R\\bin\\demo.exe", .folderAfter = "bin" } },
        // The line's strings are reused: the second name replaces the first
        // after the folder's bytes, and a new folder replaces those.
        GrammarCase { "SecondFileInFolder", { kBin, "<fileName>demo.exe</fileName>", "<fileName>x.cfg</fileName>" },
            { .used = true, .file = true, .path = "R\\bin\\x.cfg", .folderAfter = "bin" } },
        GrammarCase { "FileAfterFolderChange",
            { kBin, "<fileName>demo.exe</fileName>", kClose, "<fileName>a.txt</fileName>" },
            { .used = true, .file = true, .path = "R\\\\a.txt" } },
        GrammarCase { "NestedFolder", { kBin, "<FolerName name='plugins' count='1'>" },
            { .used = true,
                .count = true,
                .countPath = "R\\bin\\plugins",
                .expected = 1,
                .folderAfter = "bin\\plugins" } },
        GrammarCase { "CloseLeavesInnermost", { kBin, "<FolerName name='plugins' count='1'>", kClose },
            { .used = true, .close = true, .folderAfter = "bin" } },
        GrammarCase { "TagsIgnoreCase", { "<folername NAME='bin' COUNT='-3'>", "</FOLERNAME>" },
            { .used = true, .close = true } },
        GrammarCase { "NegativeCount", { "<FolerName name='bin' count='-3'>" },
            { .used = true, .count = true, .countPath = "R\\bin", .expected = -3, .folderAfter = "bin" } },
        GrammarCase { "UncountedFolder", { "<FolerName name=\"bin\">" }, { .used = true, .folderAfter = "bin" } },
        GrammarCase { "CountInDoubleQuotesUnread", { "<FolerName name=\"bin\" count=\"3\">" },
            { .used = true, .folderAfter = "bin", .countUnread = true } },
        // The empty name at the root counts the root and enters nothing.
        GrammarCase { "RootCount", { "<FolerName name='' count='3'/>", "<fileName>a.txt</fileName>" },
            { .used = true, .file = true, .path = "R\\\\a.txt" } },
        GrammarCase { "RootCountItself", { "<FolerName name='' count='3'/>" },
            { .used = true, .count = true, .countPath = "R\\", .expected = 3 } },
        GrammarCase { "BlankLine", { kBin, " \t " }, { .folderAfter = "bin", .blank = true } },
        GrammarCase { "UnknownTagPassedOver", { "<?xml version='1.0'?>" }, {} },
        GrammarCase { "NoAngleBracket", { "fileName a.txt" }, {}, StopReason::NoAngleBracket },
        GrammarCase { "FileLineTooShort", { "<fileName>a</file>" }, {}, StopReason::FileLineTooShort },
        GrammarCase { "NameQuoteMissing", { "<FolerName name='bin>" }, { .used = true }, StopReason::NameQuoteMissing },
        GrammarCase { "CountNotANumber", { "<FolerName name='bin' count='two'>" },
            { .used = true, .folderAfter = "bin" }, StopReason::CountNotANumber },
        GrammarCase { "CountOutOfRange", { "<FolerName name='bin' count='32768'>" },
            { .used = true, .folderAfter = "bin" }, StopReason::CountOutOfRange },
        GrammarCase { "NameAsCount", { "<FolerName 'bin'>" }, { .used = true, .folderAfter = "bin" },
            StopReason::NameAsCount, "write it as <FolerName \"bin\">" },
        GrammarCase { "NameQuoteBeyondPositions", { "<FolerName name='" + std::string(32767, 'a') + "' count='1'>" },
            { .used = true }, StopReason::PositionOverflow },
        // Past the bound of nesting a folder is neither entered nor counted,
        // the lines inside it are passed over, and its close comes back.
        GrammarCase {
            "TooDeep", { "<FolerName name='" + nested(1025) + "' count='1'>" }, { .used = true, .tooDeep = true } },
        GrammarCase { "FileInsideTooDeep",
            { "<FolerName name='" + nested(1025) + "' count='1'>", "<fileName>demo.exe</fileName>" },
            { .used = true } },
        GrammarCase { "CloseOfTooDeep",
            { kBin, "<FolerName name='" + nested(1024) + "' count='1'>", kClose, "<fileName>x.cfg</fileName>" },
            { .used = true, .file = true, .path = "R\\bin\\x.cfg", .folderAfter = "bin" } },
        GrammarCase { "DeepestEntered", { "<FolerName name='" + nested(1024) + "' count='1'>" },
            { .used = true,
                .count = true,
                .countPath = kRoot + nested(1024),
                .expected = 1,
                .folderAfter = nested(1024) } }),
    [](const testing::TestParamInfo<GrammarCase> &info) { return std::string(info.param.name); });

// The readers hold many lines at once (a ring, batches) and reuse each for
// a line further on: one that last held a file of another folder takes the
// new folder's path, not the bytes it kept.
TEST(LineGrammarReuse, ReusedLineTakesTheNewFolder)
{
    std::string folder;
    LineParser::FolderDepth depth;
    ParsedLine reused;
    ParsedLine other;
    const auto parse = [&](ParsedLine &line, const std::string &text) {
        line.Reset();
        line.text = text;
        LineParser::ParseLine(line, folder, depth, kRoot);
    };
    parse(other, kBin);
    parse(reused, "<fileName>demo.exe</fileName>");
    parse(other, kClose);
    parse(other, "<FolerName name='top' count='1'>");
    parse(reused, "<fileName>readme.txt</fileName>");
    EXPECT_EQ(reused.path, "R\\top\\readme.txt");
    EXPECT_EQ(reused.name(), "readme.txt");
}

// The positions the grammar cuts by are VB's: 1-based, 0 for none.
TEST(LineGrammarPositions, CountFromOneAndAnswerZeroForNone)
{
    const std::string bytes = "a'b'c";
    const CharText text(bytes);
    EXPECT_EQ(LineParser::InStr(text, 1, U'\''), 2);
    EXPECT_EQ(LineParser::InStr(text, 3, U'\''), 4);
    EXPECT_EQ(LineParser::InStr(text, 5, U'\''), 0);
    EXPECT_EQ(LineParser::InStrRev(text, 5, U'\''), 4);
    EXPECT_EQ(LineParser::InStrRev(text, 3, U'\''), 2);
    EXPECT_EQ(LineParser::InStrRev(text, 1, U'\''), 0);
    EXPECT_EQ(LineParser::InStrRev(text, 0, U'\''), 0);
}

} // namespace
} // namespace tessarin::test
