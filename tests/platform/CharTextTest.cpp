// Characters, patterns and paths in the locale's character set (UTF-8 here).
#include "CharText.h"

#include "NativePath.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

TEST(CharText, IndexesByCharacter)
{
    const std::string bytes = "a中\xff"
                              "b\xe4\xb8"; // a, 中, an undecodable byte, b, a cut sequence
    const CharText text(bytes);
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text.at(1), U'中');
    EXPECT_EQ(text.at(2), CharText::kUndecodedBase + 0xFF);
    EXPECT_EQ(text.slice(1, 2), "中\xff");
    EXPECT_EQ(text.slice(3), "b\xe4\xb8");
    EXPECT_EQ(text.slice(4, 1), "\xe4");
    EXPECT_EQ(text.slice(9, 1), "");
    EXPECT_EQ(text.find(U'b'), 3u);
    EXPECT_EQ(text.rfind(U'a', 5), 0u);
    EXPECT_EQ(text.find(U'z'), CharText::npos);
}

// A byte past ASCII is seen wherever it stands: in a whole word, in the last
// word that overlaps the one before, in a line shorter than a word. The bytes
// around the text are past ASCII too, and must not count.
TEST(CharText, IsAsciiSeesEveryByteAndNoneBeyond)
{
    for (std::size_t length = 0; length <= 25; ++length) {
        std::string padded(length + 16, '\x80');
        std::string_view text(padded.data() + 8, length);
        std::fill(padded.begin() + 8, padded.begin() + 8 + static_cast<std::ptrdiff_t>(length), 'a');
        EXPECT_TRUE(IsAscii(text)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            padded[8 + at] = '\xe4';
            EXPECT_FALSE(IsAscii(text)) << length << " at " << at;
            padded[8 + at] = '\x7f';
            EXPECT_TRUE(IsAscii(text)) << length << " at " << at;
        }
    }
}

TEST(CharText, OverlongAndSurrogateFormsDoNotDecode)
{
    EXPECT_EQ(CharText("\xc0\xaf").size(), 2u); // overlong "/"
    EXPECT_EQ(CharText("\xed\xa0\x80").size(), 3u); // a surrogate
    EXPECT_EQ(CharText("\xf4\x90\x80\x80").size(), 4u); // past U+10FFFF
    EXPECT_EQ(CharText("\xf0\x9f\x98\x80").size(), 1u); // an emoji is one character
}

TEST(CharText, UpperCasedComparison)
{
    const CharText text("x<fOlErNaMe");
    EXPECT_TRUE(text.equalsIgnoringCase(1, U"<FolerName"));
    EXPECT_FALSE(text.equalsIgnoringCase(2, U"<FolerName")); // runs past the end
    EXPECT_FALSE(CharText("<FolerNam\xff").equalsIgnoringCase(0, U"<FolerName"));
}

// Letters that differ only in case match; characters one bit apart that are
// not letters ("@" and "`", "[" and "{") do not; beyond ASCII the locale decides
// (which letters it maps differs between systems, so only a sure miss here).
TEST(CharText, UpperCasedComparisonTable)
{
    const struct {
        const char *text;
        std::u32string_view word;
        bool equal;
    } cases[] = {
        { "FILENAME", U"fileName", true }, { "fIlEnAmE", U"fileName", true }, { "file@ame", U"file`ame", false },
        { "file[ame", U"file{ame", false }, { "fileNamf", U"fileName", false }, { "f1leName", U"fileName", false },
        { "\xc3\xa9", U"e", false }, // "é", or two other characters, is never "e"
    };
    for (const auto &c : cases)
        EXPECT_EQ(CharText(c.text).equalsIgnoringCase(0, c.word), c.equal) << c.text;
}

struct MatchCase {
    const char *pattern;
    const char *name;
    bool matches;
};

TEST(WildcardMatch, Table)
{
    const std::vector<MatchCase> cases = {
        { "*", "", true },
        { "*", "anything", true },
        { "*.dll", "core.dll", true },
        { "*.dll", "core.dll.bak", false },
        { "c*e*.d?l", "core.dll", true },
        { "?", "中", true }, // one character, three bytes
        { "??", "中", false },
        { "a?c", "abc", true },
        { "a?c", "ac", false },
        { "[ab]", "a", false }, // brackets are literal
        { "[ab]", "[ab]", true },
        { "A*", "abc", false }, // case-sensitive
        { "*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false },
        { "**", "x", true },
        { "\xff*", "\xff.dat", true },
    };
    for (const MatchCase &c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST(NativePath, BackslashBecomesSlash)
{
    EXPECT_EQ(ToNativePath(R"(/tmp\a\b.txt)"), "/tmp/a/b.txt");
    EXPECT_EQ(ToNativePath("中\\文"), "中/文");
    EXPECT_EQ(ToNativePath("plain"), "plain");
}

// The engine's relative paths as the rows give them, and lists' lines put
// after the root: the path below the root as this system spells it ("/"
// below standing for its separator).
TEST(NativePath, RelativePathsLoseTheLeadingSeparatorAndDots)
{
    struct Case {
        std::string relative;
        std::string native;
    };
    const Case cases[] = {
        { R"(\bin\demo.exe)", "bin/demo.exe" },
        { R"(\\bin\demo.exe)", "bin/demo.exe" }, // a list line that begins with "\"
        { R"(\./bin/demo.exe)", "bin/demo.exe" }, // find's "./"
        { R"(\a\\b\.\c\)", "a/b/c" },
        { R"(\a\..\b)", "a/../b" }, // ".." names another folder: kept
        { R"(\中文\*.dll)", "中文/*.dll" },
        { "\\", "" }, // the root itself
        { "", "" },
    };
    std::string native = "left over";
    for (const Case &c : cases) {
        std::string expected = c.native;
        std::replace(expected.begin(), expected.end(), '/', NativeSeparator());
        AssignRelativeNativePath(native, c.relative);
        EXPECT_EQ(native, expected) << c.relative;
    }
}

} // namespace
} // namespace tessarin::test
