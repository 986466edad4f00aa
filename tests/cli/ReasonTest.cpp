// The reasons of ERROR rows as each format carries them, beside rows that
// stay exactly as they were, and the files a failed count found unlisted.
#include "Reports.h"
#include "RunProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
// Ends a count row's text after its folder, as in \bin(文件个数). The raw strings below are cut in two
// to splice it in.
const std::string S = "(文件个数)";

// bin holds demo.exe, extra.dll, a broken link and the folder sub: three
// files as a count sees them. The manifest fails four ways and passes once.
class ReasonTest : public testing::Test {
protected:
    // Each name meets its own answer: DEMO.EXE differs from demo.exe in case, sub is a folder,
    // gone.dll is not there, demo.exe matches. The count of 1 meets demo.exe, extra.dll and link,
    // so 3; extra.dll and link are then the two that no line names.
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("bin/extra.dll");
        tree.symlink("bin/link", "nowhere");
        tree.folder("bin/sub");
        // The manifest lies in a tree of its own, so it is no part of the tree being checked.
        manifest = manifests
                       .file("m.xml",
                           "<?xml version='1.0'?>\r\n"
                           "<FolerName name='bin' count='1'>\r\n"
                           "<fileName>DEMO.EXE</fileName>\r\n"
                           "<fileName>sub</fileName>\r\n"
                           "<fileName>gone.dll</fileName>\r\n"
                           "<fileName>demo.exe</fileName>\r\n"
                           "</folerName>\r\n")
                       .string();
    }

    ProcessResult run(const std::string &format)
    {
        return RunProcess(kChecker, { "--format", format, tree.rootText(), manifest });
    }

    // Rows come in the manifest's order, with the folder's count ahead of the files in it.
    const std::string rows = "ERROR\t\\bin" + S
        + "\nERROR\t\\bin\\DEMO.EXE\nERROR\t\\bin\\sub\n"
          "ERROR\t\\bin\\gone.dll\nOK\t\\bin\\demo.exe\n";
    // Five rows, the count and four names; all but demo.exe fail, so 4 errors.
    const std::string summary = "共检查文件数为：5\n其中共有4处错误，请仔细检查。\n";

    TempTree tree;
    TempTree manifests;
    std::string manifest;
};

TEST_F(ReasonTest, TextKeepsTheRowsAndTellsReasonsOnStandardError)
{
    const auto r = run("text");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, rows + summary);
    // One line for each ERROR row, in row order, and none for the OK row. The unlisted files come
    // last and without the word ERROR: they explain the count and are no row, so the summary still
    // says 5.
    EXPECT_EQ(r.err,
        "tessarin-check: ERROR \\bin" + S
            + ": expected 1 file, found 3\n"
              "tessarin-check: ERROR \\bin\\DEMO.EXE: present only under another letter case: demo.exe\n"
              "tessarin-check: ERROR \\bin\\sub: not a regular file: folder found\n"
              "tessarin-check: ERROR \\bin\\gone.dll: missing\n"
              "tessarin-check: \\bin"
            + S + ": not listed in the manifest: extra.dll, link\n");
}

// Both streams into one pipe: each reason right after its row.
TEST_F(ReasonTest, TextReasonFollowsItsRowOnASharedOutput)
{
    // The shell takes the argument after its script as $0, so the checker's path is $0, the root
    // $1 and the manifest $2; quoted, they survive spaces. In the one pipe the order of writing
    // shows: a row still held in a buffer when its reason goes out would land after it.
    const auto r = RunProcess("/bin/sh", { "-c", "\"$0\" \"$1\" \"$2\" 2>&1", kChecker, tree.rootText(), manifest });
    EXPECT_EQ(r.out,
        "ERROR\t\\bin" + S + "\ntessarin-check: ERROR \\bin" + S
            + ": expected 1 file, found 3\n"
              "ERROR\t\\bin\\DEMO.EXE\ntessarin-check: ERROR \\bin\\DEMO.EXE: present only under another letter case: "
              "demo.exe\n"
              "ERROR\t\\bin\\sub\ntessarin-check: ERROR \\bin\\sub: not a regular file: folder found\n"
              "ERROR\t\\bin\\gone.dll\ntessarin-check: ERROR \\bin\\gone.dll: missing\n"
              "OK\t\\bin\\demo.exe\ntessarin-check: \\bin"
            + S + ": not listed in the manifest: extra.dll, link\n" + summary);
}

// Element i belongs to row i, so the order here has to follow the manifest's. The fields depend on
// the kind: the count gives its two numbers and a message, a case difference the name found, a
// non-file what was found instead.
const nlohmann::json kReasons = nlohmann::json::parse(R"([
    {"kind":"count-differs","message":"expected 1 file, found 3","expected":1,"found":3},
    {"kind":"case-differs","entry":"demo.exe"},
    {"kind":"not-a-file","entry":"folder"},
    {"kind":"missing"}])");

TEST_F(ReasonTest, JsonRowsCarryAReasonObject)
{
    const auto r = run("json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    const nlohmann::json &shown = doc.at("rows");
    // Fatal, because the loop and shown[4] index without a check of their own.
    ASSERT_EQ(shown.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(shown[i].at("reason"), kReasons[i]) << i;
    EXPECT_FALSE(shown[4].contains("reason"));
    // The path is the plain folder, without the leading backslash and the suffix of the text.
    EXPECT_EQ(doc.at("unlisted"),
        nlohmann::json::parse(R"([{"text":"\\bin)" + S + R"(","path":"bin","names":["extra.dll","link"]}])"));
}

TEST_F(ReasonTest, JsonLinesTellUnlistedFilesWhenTheFolderIsLeft)
{
    const auto r = run("jsonl");
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<nlohmann::json> records = jsonLines(r.out);
    ASSERT_EQ(records.size(), 7u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(records[i].at("reason"), kReasons[i]) << i;
    EXPECT_FALSE(records[4].contains("reason"));
    // Comes after the OK row, the last one of bin: until the folder's lines are all read, no name
    // can be called unlisted.
    EXPECT_EQ(records[5],
        nlohmann::json::parse(
            R"({"type":"unlisted","text":"\\bin)" + S + R"(","path":"bin","names":["extra.dll","link"]})"));
    EXPECT_EQ(records[6].at("type"), "summary");
}

TEST_F(ReasonTest, JunitFailuresSayTheirReason)
{
    const auto r = run("junit");
    EXPECT_EQ(r.exitCode, 1);
    const ParsedJunit report(r.out);
    // failures() walks from the root element and would go through a null pointer without a parsed
    // document.
    ASSERT_TRUE(report.parsed()) << r.out;
    // The count waits for the reader to leave its folder, and then holds the
    // files no line listed.
    EXPECT_EQ(report.failures(),
        (std::vector<JunitFailure> {
            { "case-differs", "\\bin\\DEMO.EXE: present only under another letter case: demo.exe", "" },
            { "not-a-file", "\\bin\\sub: not a regular file: folder found", "" },
            { "missing", "\\bin\\gone.dll: missing", "" },
            { "count-differs", "\\bin" + S + ": expected 1 file, found 3",
                "not listed in the manifest: extra.dll, link" } }));
    EXPECT_TRUE(children(report.suites().at(0), "system-err").empty());
}

// A folder there only under another letter case, as each format carries a
// file's: its kind and the name found, and the rows below pointing at it.
TEST(FolderReason, CaseDiffersInEveryFormat)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    TempTree manifests;
    // The file exists as bin/demo.exe, but its folder is asked for as BIN. Both rows therefore
    // fail, and the folder's row is \BIN, without the count suffix.
    const std::string manifest
        = manifests
              .file("m.xml", "<FolerName name='BIN' count='1'>\r\n<fileName>demo.exe</fileName>\r\n</folerName>\r\n")
              .string();
    // The file row's explanation, the same in all three formats: JSON carries it alone as the
    // message, JUnit and text put it in brackets after "missing".
    const std::string below
        = "the folder it would be in is missing; BIN is present only under another letter case: bin";

    const auto json = RunProcess(kChecker, { "--format", "json", tree.rootText(), manifest });
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json rows = nlohmann::json::parse(json.out).at("rows");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("text"), "\\BIN");
    EXPECT_EQ(rows[0].at("reason"), nlohmann::json::parse(R"({"kind":"case-differs","entry":"bin"})"));
    EXPECT_EQ(rows[1].at("reason"), (nlohmann::json { { "kind", "missing" }, { "message", below } }));

    const auto junit = RunProcess(kChecker, { "--format", "junit", tree.rootText(), manifest });
    const ParsedJunit report(junit.out);
    ASSERT_TRUE(report.parsed()) << junit.out;
    std::vector<std::pair<std::string, std::string>> failures;
    for (const JunitFailure &failure : report.failures())
        failures.emplace_back(failure.type, failure.message);
    EXPECT_EQ(failures,
        (std::vector<std::pair<std::string, std::string>> {
            { "case-differs", "\\BIN: present only under another letter case: bin" },
            { "missing", "\\BIN\\demo.exe: missing (" + below + ")" } }));

    const auto text = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(text.err,
        "tessarin-check: ERROR \\BIN: present only under another letter case: bin\n"
        "tessarin-check: ERROR \\BIN\\demo.exe: missing ("
            + below + ")\n");
}

} // namespace
} // namespace tessarin::test
