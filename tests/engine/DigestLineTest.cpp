// The digest line: what each form of it asks, the note each malformed one
// draws, and that the reader of the format as it was passes over every one.
#include "DigestLine.h"

#include "EngineHarness.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string kHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"; // SHA-256 of "abc"
// The digits of kHex in capitals. The reader has to take them, while Hex and Write have to give
// small letters back, so both directions are compared with kHex.
const std::string kUpperHex = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// A well-formed line and what Read must get out of it. An empty size means that the line gives
// none, which differs from 0: size='0' asks for an empty file. With sha256 true the digest read
// must be that of kHex, in whatever letter case the line wrote it.
struct GoodLine {
    const char *name;
    std::string line;
    std::optional<std::uint64_t> size;
    bool sha256; // kHex
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine; a failing case is then shown by its name instead of a dump of its members.
void PrintTo(const GoodLine &c, std::ostream *out)
{
    *out << c.name;
}

// Serves both the parameterized suite below and the test at the end that puts every form into a
// manifest, so a form added here is also tried against the reader. The list is built at the first
// call and lives until the program ends, which keeps the returned reference valid.
const std::vector<GoodLine> &goodLines()
{
    // The sizes mark the edges of the range: 007 is read as decimal 7, and 9223372036854775807,
    // the largest signed 64-bit value, is still accepted. One more is the SizeTooLarge case among
    // the bad lines.
    static const std::vector<GoodLine> lines = {
        { "AsWritten", "<?tessarin size='1234' sha256='" + kHex + "'?>", 1234, true },
        { "EitherOrder", "<?tessarin sha256='" + kHex + "' size='1234'?>", 1234, true },
        { "DoubleQuotes", "<?tessarin size=\"1234\" sha256=\"" + kHex + "\"?>", 1234, true },
        { "MixedQuotes", "<?tessarin size=\"1234\" sha256='" + kHex + "'?>", 1234, true },
        { "BlanksAroundEquals", "<?tessarin size = '1234'\tsha256 =\t'" + kHex + "' ?>", 1234, true },
        { "Indented", "    \t<?tessarin size='1234' sha256='" + kHex + "'?>", 1234, true },
        { "TrailingBlanks", "<?tessarin size='1234' sha256='" + kHex + "'?>  \t", 1234, true },
        { "CapitalWords", "<?TESSARIN SIZE='1234' Sha256='" + kHex + "'?>", 1234, true },
        { "CapitalDigits", "<?tessarin size='1234' sha256='" + kUpperHex + "'?>", 1234, true },
        { "SizeAlone", "<?tessarin size='1234'?>", 1234, false },
        { "DigestAlone", "<?tessarin sha256='" + kHex + "'?>", std::nullopt, true },
        { "EmptyFile", "<?tessarin size='0'?>", 0, false },
        { "LeadingZeros", "<?tessarin size='007'?>", 7, false },
        { "LargestSize", "<?tessarin size='9223372036854775807'?>", 9223372036854775807ULL, false },
    };
    return lines;
}

class GoodDigestLine : public testing::TestWithParam<GoodLine> { };

// Recognition and reading are two steps: IsDigestLine has to accept the line before Read is asked
// what it says. The advice is printed on failure because it tells what Read objected to.
TEST_P(GoodDigestLine, GivesWhatItAsksWithoutNote)
{
    const GoodLine &c = GetParam();
    ASSERT_TRUE(DigestLine::IsDigestLine(c.line));
    const DigestLineReading reading = DigestLine::Read(c.line);
    EXPECT_FALSE(reading.note.has_value()) << reading.advice;
    EXPECT_EQ(reading.expected.size, c.size);
    // Stops the test on a mismatch, since the digest is dereferenced next and an empty optional
    // must not be.
    ASSERT_EQ(reading.expected.sha256.has_value(), c.sha256);
    if (c.sha256) {
        // Comparing the digest as text written anew makes the CapitalDigits case agree with kHex
        // too, because Hex writes small letters.
        EXPECT_EQ(DigestLine::Hex(*reading.expected.sha256), kHex);
    }
}

// The case names become part of the test names, so GoogleTest needs them unique within the suite
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Forms, GoodDigestLine, testing::ValuesIn(goodLines()),
    [](const testing::TestParamInfo<GoodLine> &info) { return std::string(info.param.name); });

// A line that is recognized as a digest line but has a fault, with the note it draws and what
// survives of it. A malformed line leaves nothing to check; a bad size leaves the digest, a bad
// digest leaves the size, and an unknown attribute leaves whatever else the line gives.
struct BadLine {
    const char *name;
    std::string line;
    NoteKind note;
    // Looked for anywhere in the advice, so the wording around it may change without breaking the
    // case.
    std::string advice; // a part of the advice
    // What is still checked.
    std::optional<std::uint64_t> size;
    // Only the presence of a digest is compared for these lines, not its digits.
    bool sha256;
};

void PrintTo(const BadLine &c, std::ostream *out)
{
    *out << c.name;
}

// Begins with a blank so that it can follow another attribute directly; without it the line would
// be malformed for the missing blank and hide the fault under test. It is built from kHex and so
// has to be defined after it.
const std::string kSha = " sha256='" + kHex + "'";

const std::vector<BadLine> &badLines()
{
    // Some cases depend on exact positions. CloseInsideQuotes ends at the first ?> even though a
    // quote is open, so 2'?> counts as text after the close. DigestNotHex swaps the character at
    // index 10 for g and keeps the length at 64, so the advice names place 11, counted from 1.
    // SizeFarTooLarge exceeds even an unsigned 64-bit number and must draw the same note as a size
    // just one too large, not wrap round to a small one.
    static const std::vector<BadLine> lines = {
        // Not well formed: nothing is checked.
        { "NoClose", "<?tessarin size='12'" + kSha, NoteKind::DigestMalformed, "does not end with ?>", {}, false },
        { "CloseWithoutQuestionMark", "<?tessarin size='12'>", NoteKind::DigestMalformed, "?>", {}, false },
        { "TextAfterClose", "<?tessarin size='12'?> x", NoteKind::DigestMalformed, "text follows", {}, false },
        { "CloseInsideQuotes", "<?tessarin size='1?>2'?>", NoteKind::DigestMalformed, "text follows", {}, false },
        { "NoBlankAfterTarget", "<?tessarin?size='12'?>", NoteKind::DigestMalformed, "must follow <?tessarin", {},
            false },
        { "NoBlankBetween", "<?tessarin size='12'sha256='" + kHex + "'?>", NoteKind::DigestMalformed,
            "between the attributes", {}, false },
        { "Unquoted", "<?tessarin size=12?>", NoteKind::DigestMalformed, "size is not in quotes", {}, false },
        { "Unclosed", "<?tessarin size='12?>", NoteKind::DigestMalformed, "no closing quote", {}, false },
        { "QuotesDiffer", "<?tessarin size='12\"?>", NoteKind::DigestMalformed, "no closing quote", {}, false },
        { "NoValue", "<?tessarin size?>", NoteKind::DigestMalformed, "size has no value", {}, false },
        { "Twice", "<?tessarin size='12' SIZE='12'?>", NoteKind::DigestMalformed, "size is given twice", {}, false },
        { "Nothing", "<?tessarin?>", NoteKind::DigestMalformed, "neither size nor sha256", {}, false },
        { "OnlyBlanks", "<?tessarin   ?>", NoteKind::DigestMalformed, "neither size nor sha256", {}, false },
        { "StrayCharacter", "<?tessarin size='12' =?>", NoteKind::DigestMalformed, "'=' where", {}, false },
        // The size: the digest is still checked.
        { "SizeEmpty", "<?tessarin size=''" + kSha + "?>", NoteKind::DigestBadSize, "empty", {}, true },
        { "SizeNotNumber", "<?tessarin size='12a'" + kSha + "?>", NoteKind::DigestBadSize, "'12a' is not a number", {},
            true },
        { "SizeNegative", "<?tessarin size='-1'" + kSha + "?>", NoteKind::DigestBadSize, "'-1'", {}, true },
        { "SizeBlank", "<?tessarin size=' 12'" + kSha + "?>", NoteKind::DigestBadSize, "' 12'", {}, true },
        { "SizeTooLarge", "<?tessarin size='9223372036854775808'" + kSha + "?>", NoteKind::DigestBadSize,
            "larger than any file", {}, true },
        { "SizeFarTooLarge", "<?tessarin size='99999999999999999999999'" + kSha + "?>", NoteKind::DigestBadSize,
            "larger than any file", {}, true },
        // The digest: the size is still checked.
        { "DigestShort", "<?tessarin size='3' sha256='" + kHex.substr(1) + "'?>", NoteKind::DigestBadDigest,
            "this one has 63 digits", 3, false },
        { "DigestLong", "<?tessarin size='3' sha256='" + kHex + "0'?>", NoteKind::DigestBadDigest,
            "this one has 65 digits", 3, false },
        { "DigestNotHex", "<?tessarin size='3' sha256='" + kHex.substr(0, 10) + "g" + kHex.substr(11) + "'?>",
            NoteKind::DigestBadDigest, "'g' at place 11 is not a hexadecimal digit", 3, false },
        { "DigestEmpty", "<?tessarin size='3' sha256=''?>", NoteKind::DigestBadDigest, "this one has 0 digits", 3,
            false },
        // Other algorithms and attributes: what the line knows is still checked.
        { "Sha512", "<?tessarin size='3' sha512='" + kHex + kHex + "'?>", NoteKind::DigestUnknownAlgorithm, "sha512", 3,
            false },
        { "Md5", "<?tessarin MD5='900150983cd24fb0d6963f7d28e17f72'" + kSha + "?>", NoteKind::DigestUnknownAlgorithm,
            "MD5", {}, true },
        { "ShaDash256", "<?tessarin sha-256='" + kHex + "'?>", NoteKind::DigestUnknownAlgorithm, "sha-256", {}, false },
        { "UnknownAttribute", "<?tessarin size='3' mtime='1700000000'" + kSha + "?>", NoteKind::DigestUnknownAttribute,
            "mtime", 3, true },
        // Only the first problem is told; each attribute still stands alone.
        { "FirstProblemTold", "<?tessarin size='x' mode='644'" + kSha + "?>", NoteKind::DigestBadSize, "'x'", {},
            true },
    };
    return lines;
}

class BadDigestLine : public testing::TestWithParam<BadLine> { };

// Even a malformed line passes IsDigestLine, which looks at the target and leaves the rest to
// Read. The note tells of one problem, while the expected content shows which attributes remain in
// force, so both are compared.
TEST_P(BadDigestLine, DrawsItsNoteAndChecksOnlyWhatIsSound)
{
    const BadLine &c = GetParam();
    ASSERT_TRUE(DigestLine::IsDigestLine(c.line));
    const DigestLineReading reading = DigestLine::Read(c.line);
    // The note is dereferenced below, so a line read without one has to end the test here.
    ASSERT_TRUE(reading.note.has_value());
    EXPECT_EQ(*reading.note, c.note) << KindName(*reading.note) << ": " << reading.advice;
    EXPECT_NE(reading.advice.find(c.advice), std::string::npos) << reading.advice;
    // For a malformed line both must be empty, even where one attribute was readable by itself: in
    // NoClose the size 12 and the digest are each sound, yet neither may be used.
    EXPECT_EQ(reading.expected.size, c.size);
    EXPECT_EQ(reading.expected.sha256.has_value(), c.sha256);
}

INSTANTIATE_TEST_SUITE_P(Forms, BadDigestLine, testing::ValuesIn(badLines()),
    [](const testing::TestParamInfo<BadLine> &info) { return std::string(info.param.name); });

TEST(DigestLine, IsOnlyTheTessarinInstruction)
{
    // The target alone decides, in any letter case and after leading blanks. It may be ended by a
    // blank, by the question mark of the close or by the end of the line, so a line cut off right
    // after it still counts and can draw a note.
    for (const char *line : { "<?tessarin size='1'?>", "  <?tessarin", "<?Tessarin\tsize='1'?>", "<?tessarin?>" })
        EXPECT_TRUE(DigestLine::IsDigestLine(line)) << line;
    // Any other line keeps its meaning: another target, a target that only
    // begins so, a blank before the target (no instruction in XML), text
    // before it.
    for (const char *line : { "<?xml version='1.0'?>", "<?tessarinx size='1'?>", "<?tessarin-2 size='1'?>",
             "<? tessarin size='1'?>", "x<?tessarin size='1'?>", "<fileName>a.dll</fileName>", "", "<?", "<?tessari" })
        EXPECT_FALSE(DigestLine::IsDigestLine(line)) << line;
}

// Write and Read have to agree for a size alone, a digest alone and both together, at the smallest
// and the largest size. Size 0 must be written out and not be taken for a missing size.
TEST(DigestLine, WritesWhatItReadsBack)
{
    Sha256Digest digest {};
    // The cast keeps the low eight bits: index 0 gives 11, index 1 gives 48, and index 7 gives 270
    // and so 14. As 37 is odd, the 32 bytes all differ, so a swapped or dropped byte shows. Values
    // such as 11, written 0b, also need their leading zero.
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (const ExpectedContent &expected : { ExpectedContent { 0, std::nullopt }, ExpectedContent { 1234, digest },
             ExpectedContent { std::nullopt, digest }, ExpectedContent { DigestLine::kMaxSize, digest } }) {
        const std::string line = DigestLine::Write(expected);
        const DigestLineReading reading = DigestLine::Read(line);
        EXPECT_FALSE(reading.note) << line;
        EXPECT_EQ(reading.expected.size, expected.size) << line;
        EXPECT_EQ(reading.expected.sha256, expected.sha256) << line;
    }
    // Fixes the written form itself, which a round trip would not notice changing: size before
    // sha256, single quotes, and small letters even for a digest given in capitals.
    EXPECT_EQ(DigestLine::Write({ 3, DigestLine::FromHex(kUpperHex) }), "<?tessarin size='3' sha256='" + kHex + "'?>");
    EXPECT_EQ(DigestLine::Write({}), "");
}

// The reader as it stands, which knows nothing of digest lines, reads a
// manifest with them exactly as the same manifest without them: same rows,
// same notes. Every form above, well formed or not, is passed over.
TEST(DigestLine, ReaderOfTheFormatPassesOverEveryForm)
{
    TempTree tree;
    tree.file("bin/a.dll", "abc");
    tree.file("bin/b.dll");
    tree.file("c.txt");
    TempTree manifests;
    // Each call has its own harness, so rows and notes of one manifest never mix with those of the
    // next. No digest service is set, which is the state in which digest lines are passed over.
    const auto rowsAndNotes = [&](const std::vector<std::string> &lines) {
        EngineHarness harness;
        std::vector<std::pair<std::int64_t, NoteKind>> notes;
        harness.engine.SetNoteHandler(
            [&](const ManifestNote &note) { notes.emplace_back(note.lineNumber, note.kind); });
        harness.engine.Run(tree.rootText(), manifests.file("m.xml", joinLines(lines)).string());
        return std::make_pair(harness.rows(), notes);
    };
    std::vector<std::string> forms;
    for (const GoodLine &c : goodLines())
        forms.push_back(c.line);
    for (const BadLine &c : badLines())
        forms.push_back(c.line);
    // Each form in turn after a file line, a folder line, a pattern line and
    // the last line; the notes of the plain manifest keep their numbers.
    const std::vector<std::string> plain = { "<?xml version='1.0'?>", "<fileName>c.txt</fileName>",
        "<FolerName name='bin' count='2'>", "<fileName>a.dll</fileName>", "<fileName>*.dll</fileName>",
        "  <fileName>indented.dll</fileName>", "</folerName>" };
    // Four lines give rows: c.txt, the count of bin, a.dll and *.dll. The indented file line gives
    // a note instead of a row, which provides a line number to follow when lines are inserted.
    const auto expected = rowsAndNotes(plain);
    // Keeps the comparisons below from passing on two empty results, and makes the access to the
    // first note valid.
    ASSERT_EQ(expected.first.size(), 4u);
    ASSERT_EQ(expected.second.size(), 1u);
    for (const std::string &form : forms) {
        // The numbers count the plain lines that stay before the form: 2 ends with the file line,
        // 3 with the folder line, 5 with the pattern line, and 7 puts the form after everything.
        for (const std::size_t after : { std::size_t(2), std::size_t(3), std::size_t(5), plain.size() }) {
            std::vector<std::string> lines = plain;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), form);
            auto got = rowsAndNotes(lines);
            EXPECT_EQ(got.first, expected.first) << form << " after line " << after;
            // Exactly one note means that the form drew none of its own, malformed or not.
            ASSERT_EQ(got.second.size(), 1u) << form << " after line " << after;
            // The indented file line's note moves down by the line put before it.
            EXPECT_EQ(got.second[0].second, expected.second[0].second);
            EXPECT_EQ(got.second[0].first, expected.second[0].first + (after < 6 ? 1 : 0));
        }
    }
}

} // namespace
} // namespace tessarin::test
