// A manifest saved in another character set than the locale's says so once,
// with how to convert it; a UTF-8 byte-order mark is taken off the first line.
#include "RunProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
const std::string kFixtures = TESSARIN_ENCODING_FIXTURES;

std::size_t occurrences(const std::string &text, const std::string &part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

struct EncodingCase {
    const char *name;
    const char *fixture;
    const char *locale;
    std::string note; // its start, after "tessarin-check: MANIFEST: "
    std::string advice; // in the note, with MANIFEST and CONVERTED standing for the paths
    std::string converted; // the converted file's name that iconv is told to write
};

void PrintTo(const EncodingCase &c, std::ostream *out)
{
    *out << c.name;
}

class EncodingNotes : public testing::TestWithParam<EncodingCase> { };

const std::string kUtf16 = "line 1: the manifest is saved in UTF-16 (\"Unicode\" in Windows editors), which the "
                           "reader does not read: its lines hold NUL bytes";
const std::string kUtf16Advice
    = "(convert it: iconv -f UTF-16 -t UTF-8 MANIFEST > CONVERTED; on Windows, save it in Notepad with the "
      "encoding ANSI)";

TEST_P(EncodingNotes, OneNoteSaysWhatTheBytesAreAndHowToConvert)
{
    const EncodingCase &c = GetParam();
    TempTree tree;
    tree.file("core/a.dll");
    tree.file("深层/文件.dll");
    const std::string manifest = kFixtures + "/" + c.fixture;
    const auto r = RunProcess(kChecker, { tree.rootText(), manifest }, { std::string("LC_ALL=") + c.locale });
    const std::string head = "tessarin-check: " + manifest + ": " + c.note;
    EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err;
    EXPECT_EQ(occurrences(r.err, manifest + ": line "), c.note.starts_with("line 1: the manifest is saved") ? 2U : 1U)
        << r.err;
    std::string advice = c.advice;
    advice.replace(advice.find("MANIFEST"), 8, manifest);
    advice.replace(advice.find("CONVERTED"), 9, kFixtures + "/" + c.converted);
    EXPECT_NE(r.err.find(advice), std::string::npos) << r.err;
    const auto strict
        = RunProcess(kChecker, { "--strict", tree.rootText(), manifest }, { std::string("LC_ALL=") + c.locale });
    EXPECT_NE(strict.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EncodingNotes,
    testing::Values(
        // The reading still stops at the NUL that begins line 2, as before.
        EncodingCase {
            "Utf16LeWithByteOrderMark", "utf16le-bom.xml", "C.UTF-8", kUtf16, kUtf16Advice, "utf16le-bom-utf8.xml" },
        EncodingCase {
            "Utf16LeWithoutByteOrderMark", "utf16le.xml", "C.UTF-8", kUtf16, kUtf16Advice, "utf16le-utf8.xml" },
        EncodingCase { "Utf16Be", "utf16be-bom.xml", "C.UTF-8", kUtf16, kUtf16Advice, "utf16be-bom-utf8.xml" },
        // Three lines do not decode; one note names the first.
        EncodingCase { "GbkUnderUtf8", "gbk.xml", "zh_CN.UTF-8",
            "line 1: the line's bytes do not decode in the locale's character set, so its names match no file: "
            "the manifest was saved in another one (the locale's character set is UTF-8; "
            "check under the locale the manifest was written in, or convert it: iconv -f ITS-CHARSET -t UTF-8 ",
            "iconv -f ITS-CHARSET -t UTF-8 MANIFEST > CONVERTED): <FolerName name=\"\\xC9\\xEE\\xB2\\xE3\">",
            "gbk-utf8.xml" },
        EncodingCase { "Utf8UnderGbk", "utf8.xml", "zh_CN.GBK",
            "line 1: the manifest looks UTF-8 but is read in the locale's character set, where its bytes stand for "
            "other characters: its names may match no file (the character set is GBK; save the manifest in it ",
            "with iconv -f UTF-8 -t GBK MANIFEST > CONVERTED)", "utf8-gbk.xml" }),
    [](const testing::TestParamInfo<EncodingCase> &info) { return std::string(info.param.name); });

// The rows of a manifest read in the locale stay as they were: names are
// bytes here, so a UTF-8 manifest still finds a tree of UTF-8 names.
TEST(EncodingNotes, RowsStayAsTheyWere)
{
    TempTree tree;
    tree.file("深层/文件.dll");
    const auto r = RunProcess(kChecker, { tree.rootText(), kFixtures + "/utf8.xml" }, { "LC_ALL=zh_CN.GBK" });
    // The summary is in GBK; the rows hold the manifest's bytes.
    const std::string rows = "OK\t\\深层\\文件.dll\nOK\t\\深层\\文件.dll\n";
    EXPECT_EQ(r.out.substr(0, rows.size()), rows);
    EXPECT_EQ(r.exitCode, 0);
}

// The mark is no part of the first line: its file line is read.
TEST(EncodingNotes, Utf8ByteOrderMarkIsTakenOff)
{
    TempTree tree;
    tree.file("core/a.dll");
    const auto r = RunProcess(kChecker, { tree.rootText(), kFixtures + "/utf8-bom.xml" });
    EXPECT_EQ(r.out, "OK\t\\\\core\\a.dll\n共检查文件数为：1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitCode, 0);
}

} // namespace
} // namespace tessarin::test
