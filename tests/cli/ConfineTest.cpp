// --confine: a manifest from someone else kept to its root, in every format;
// a stored manifest that names a sibling folder passes without it, --strict
// included.
#include "Reports.h"
#include "RunProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

namespace tessarin::test {
namespace {

// Runs the checker with and without --confine on two manifests that name paths outside their root.
// One reaches a shared sibling folder and is meant to pass when unconfined, the other probes a
// folder it has no business with. The same refusals are then followed through the text, JSON, JSON
// Lines and JUnit outputs. The fixture builds the folders and both manifests for each test, and
// run() puts the options before the root and the manifest.
const std::string kChecker = TESSARIN_CHECK_PATH;
// Ends the row of a folder whose files were counted. A refused folder's row lacks it, because no
// count took place.
const std::string S = "(文件个数)";

// The root app beside common (a folder a stored manifest may share) and
// secret (two files a manifest from elsewhere would ask about).
class ConfineTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("app/bin/a.dll");
        tree.file("common/x.dll");
        tree.file("secret/key.txt");
        tree.file("secret/shadow");
        // The root is one level below the temporary tree, so common and secret exist beside it but
        // lie outside. A refusal can therefore not be mistaken for a missing file.
        root = tree.rootText() + "/app";
        sibling = manifests
                      .file("sibling.xml",
                          "<FolerName name='bin' count='1'>\r\n"
                          "<fileName>a.dll</fileName>\r\n"
                          "</folerName>\r\n"
                          "<fileName>..\\common\\x.dll</fileName>\r\n")
                      .string();
        // Tries a backslash path, a slash path with a wildcard, and a folder with a wrong count, 5
        // where there are 2 files. The bin block at the end must still be reported as \bin with
        // and without --confine, so a refused folder may not upset the nesting of what follows.
        prying = manifests
                     .file("prying.xml",
                         "<fileName>..\\secret\\key.txt</fileName>\r\n"
                         "<fileName>../secret/shad*</fileName>\r\n"
                         "<FolerName name='..\\secret' count='5'>\r\n"
                         "</folerName>\r\n"
                         "</folerName>\r\n"
                         "<FolerName name='bin' count='1'>\r\n"
                         "<fileName>a.dll</fileName>\r\n"
                         "</folerName>\r\n")
                     .string();
    }

    // The options are taken by value because the two paths are appended to them.
    ProcessResult run(std::vector<std::string> options, const std::string &manifest)
    {
        options.push_back(root);
        options.push_back(manifest);
        return RunProcess(kChecker, options);
    }

    TempTree tree;
    TempTree manifests;
    std::string root;
    std::string sibling;
    std::string prying;
};

TEST_F(ConfineTest, AStoredManifestReachesItsSiblingUnlessConfined)
{
    // With --strict the result is the same, as this manifest gives no note while it is unconfined.
    for (const std::vector<std::string> &options :
        { std::vector<std::string> {}, std::vector<std::string> { "--strict" } }) {
        const auto r = run(options, sibling);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "OK\t\\bin" + S + "\nOK\t\\bin\\a.dll\nOK\t\\\\..\\common\\x.dll\n共检查文件数为：3\n");
        EXPECT_EQ(r.err, "");
    }
    const auto confined = run({ "--confine" }, sibling);
    EXPECT_EQ(confined.exitCode, 1);
    // The sibling file exists, yet its row turns to ERROR and still counts towards the total of 3.
    EXPECT_EQ(confined.out,
        "OK\t\\bin" + S
            + "\nOK\t\\bin\\a.dll\nERROR\t\\\\..\\common\\x.dll\n"
              "共检查文件数为：3\n其中共有1处错误，请仔细检查。\n");
    const auto both = run({ "--confine", "--strict" }, sibling);
    EXPECT_EQ(both.out, confined.out);
    // The refusal also writes a manifest note, and --strict raises the status from 1 to 2 for it
    // while the rows stay the same.
    EXPECT_EQ(both.exitCode, 2);
    // Skipping as many characters as the confined run wrote leaves just the line that --strict
    // adds.
    EXPECT_EQ(both.err.substr(confined.err.size()), "tessarin-check: --strict: 1 manifest note\n");
}

// Open, the prying manifest learns what the sibling holds; confined, it
// learns nothing, and only the line inside the root is checked.
TEST_F(ConfineTest, TextTellsEachRefusalAndNamesNothingOutside)
{
    const auto open = run({}, prying);
    // Unconfined, both file lines succeed and so confirm that the files exist. The wrong count is
    // the single error, and it makes the checker name the folder's files on standard error.
    EXPECT_EQ(open.out,
        "OK\t\\\\..\\secret\\key.txt\nOK\t\\\\../secret/shad*\nERROR\t\\..\\secret" + S + "\nOK\t\\bin" + S
            + "\nOK\t\\bin\\a.dll\n共检查文件数为：5\n其中共有1处错误，请仔细检查。\n");
    EXPECT_NE(open.err.find("not listed in the manifest: key.txt, shadow"), std::string::npos) << open.err;

    const auto r = run({ "--confine" }, prying);
    EXPECT_EQ(r.exitCode, 1);
    // Three refusals and the two good rows for bin keep the total at 5, so confinement drops no
    // check from the count.
    EXPECT_EQ(r.out,
        "ERROR\t\\\\..\\secret\\key.txt\nERROR\t\\\\../secret/shad*\nERROR\t\\..\\secret\nOK\t\\bin" + S
            + "\nOK\t\\bin\\a.dll\n共检查文件数为：5\n其中共有3处错误，请仔细检查。\n");
    const std::string note = ": the line names a path outside the root (\"..\" above it, or an absolute name); "
                             "the reading is confined to the root, so nothing there is looked at: ";
    // Each refused line gives two messages, first a note with the manifest line and then the
    // reason for its row. The quoted line comes without the carriage return that ends it in the
    // manifest. The bin lines add nothing.
    EXPECT_EQ(r.err,
        "tessarin-check: " + prying + ": line 1" + note + "<fileName>..\\secret\\key.txt</fileName>\n"
            + "tessarin-check: ERROR \\\\..\\secret\\key.txt: outside the root: not looked at\n"
            + "tessarin-check: " + prying + ": line 2" + note + "<fileName>../secret/shad*</fileName>\n"
            + "tessarin-check: ERROR \\\\../secret/shad*: outside the root: not looked at\n"
            + "tessarin-check: " + prying + ": line 3" + note + "<FolerName name='..\\secret' count='5'>\n"
            + "tessarin-check: ERROR \\..\\secret: outside the root: not looked at\n");
}

TEST_F(ConfineTest, JsonAndJsonLinesCarryTheReason)
{
    // Compared as a whole object, so a reason with any further member, such as a path, would fail.
    const nlohmann::json reason = { { "kind", "outside-root" } };
    const auto json = run({ "--confine", "--format", "json" }, prying);
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    const nlohmann::json &rows = doc.at("rows");
    // Asserted before the rows are indexed: 0 to 2 are the refusals, 3 is the bin folder and 4 its
    // file.
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].at("reason"), reason) << i;
    EXPECT_EQ(rows[2].at("text"), "\\..\\secret");
    EXPECT_FALSE(rows[3].contains("reason"));
    // The names of unlisted files have no place in a confined report, so the member must be absent
    // and not just empty.
    EXPECT_FALSE(doc.contains("unlisted"));

    const auto jsonl = run({ "--confine", "--format", "jsonl" }, prying);
    EXPECT_EQ(jsonl.exitCode, 1);
    const std::vector<nlohmann::json> records = jsonLines(jsonl.out);
    // Five rows and the closing summary make six records.
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(records[i].at("reason"), reason) << i;
    EXPECT_EQ(records[5].at("type"), "summary");
}

TEST_F(ConfineTest, JunitFailuresNameTheReason)
{
    const auto r = run({ "--confine", "--format", "junit" }, prying);
    EXPECT_EQ(r.exitCode, 1);
    const ParsedJunit report(r.out);
    ASSERT_TRUE(report.parsed()) << r.out;
    std::vector<std::pair<std::string, std::string>> failures;
    for (const JunitFailure &failure : report.failures())
        failures.emplace_back(failure.type, failure.message);
    // The whole list is compared, so order matters and a failure for bin would show up as an extra
    // entry.
    EXPECT_EQ(failures,
        (std::vector<std::pair<std::string, std::string>> {
            { "outside-root", "\\\\..\\secret\\key.txt: outside the root: not looked at" },
            { "outside-root", "\\\\../secret/shad*: outside the root: not looked at" },
            { "outside-root", "\\..\\secret: outside the root: not looked at" } }));
    // No unlisted names to tell.
    for (xmlNode *suite : report.suites())
        EXPECT_TRUE(children(suite, "system-err").empty());
}

TEST_F(ConfineTest, GenerateTakesNoConfinement)
{
    // Calls the checker directly because run() would append a manifest, which --generate does not
    // take.
    const auto r = RunProcess(kChecker, { "--generate", "--confine", root });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--confine does not apply to --generate"), std::string::npos) << r.err;
}

} // namespace
} // namespace tessarin::test
