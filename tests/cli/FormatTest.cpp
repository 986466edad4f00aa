// The machine-readable formats, read back with real parsers: nlohmann's for
// JSON, libxml2's for JUnit XML.
#include "InCharset.h"
#include "Reports.h"
#include "RunProcess.h"
#include "TempTree.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tessarin::test {
namespace {

// Runs the checker as a child process over small temporary trees and compares its text, JSON, JSON
// Lines and JUnit output with one expected list of rows. Each fixture builds a tree and a manifest
// in SetUp, and run() adds the format, so tests differ mainly in how they parse. Parsed rows are
// turned back into plain structs and compared whole, which checks order and number as well as
// content. FormatTest covers escaping, FormatLocale character sets, RowSubjects what each row
// checked, and JunitReport the counts put into a report that goes to a regular file.
const std::string kChecker = TESSARIN_CHECK_PATH;
// Ends the text of a row that compares a folder's file count. A folder that is not there has no
// such ending: its row reads \nofolder, not \nofolder(文件个数).
const std::string S = "(文件个数)";
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// Common form for rows of every format: JUnit has no status of its own, so its test derives "OK"
// or "ERROR" from whether a test case holds a failure.
struct Row {
    std::string status;
    std::string text;
    // Lets EXPECT_EQ compare whole vectors of rows, so a missing, extra or reordered row fails as
    // well as a wrong one.
    bool operator==(const Row &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Row &row)
{
    // PrintToString quotes and escapes the text, so a failing comparison shows control characters
    // and undecodable bytes instead of sending them to the terminal.
    return out << row.status << " " << testing::PrintToString(row.text);
}

// Row texts that escaping must survive: quotes, backslashes, markup, control
// characters, a tab, CJK, bytes that do not decode.
const std::string kTricky = "q\"u'o<t>e&\x01\x1f\x1b[31m\ttab\x7f";
// Kept apart from kTricky because asJson looks for exactly these last three bytes. Change them
// here and the search there must change too.
const std::string kBadBytes = "bad\xff\xfe\xc3";

// The manifest's own file name holds quotes and CJK, so the tests that read it back from a report
// check the escaping of paths as well as of row texts.
class FormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The one file that exists. It makes the count of 1 for bin right and its own line OK; the
        // other three names are missing, which gives 2 OK and 3 errors in 5 rows.
        tree.file("bin/demo.exe");
        manifest = manifests
                       .file("清单 \"x\".xml",
                           "<?xml version='1.0'?>\r\n"
                           "<FolerName name='bin' count='1'>\r\n"
                           "<fileName>demo.exe</fileName>\r\n"
                           "<fileName>"
                               + kTricky
                               + "</fileName>\r\n"
                                 "<fileName>"
                               + kBadBytes
                               + "</fileName>\r\n"
                                 "<fileName>中文名.dll</fileName>\r\n"
                                 "</folerName>\r\n")
                       .string();
    }

    ProcessResult run(const std::string &format)
    {
        return RunProcess(kChecker, { "--format", format, tree.rootText(), manifest });
    }

    // The rows as the text format prints them (locale bytes).
    const std::vector<Row> rows = {
        { "OK", "\\bin" + S },
        { "OK", "\\bin\\demo.exe" },
        { "ERROR", "\\bin\\" + kTricky },
        { "ERROR", "\\bin\\" + kBadBytes },
        { "ERROR", "\\bin\\中文名.dll" },
    };
    // The total counts rows, not files: one count row and four file rows make 5. The line break
    // inside is part of the value, and JSON and JUnit must give it back unchanged.
    const std::string summary = "共检查文件数为：5\n其中共有3处错误，请仔细检查。";

    TempTree tree;
    TempTree manifests;
    std::string manifest;
};

// In JSON every character survives; bytes that do not decode become U+FFFD.
std::string asJson(const std::string &text)
{
    // Each undecodable byte gets a U+FFFD of its own, so three bytes become three marks (nine
    // bytes of UTF-8). The loop ends because the replacement holds none of the bytes searched for.
    std::string out = text;
    for (std::size_t at; (at = out.find("\xff\xfe\xc3")) != std::string::npos;)
        out.replace(at, 3, kReplacement + kReplacement + kReplacement);
    return out;
}

// XML 1.0 cannot hold most control characters either.
std::string asXml(const std::string &text)
{
    // Starts from asJson, so undecodable bytes are already U+FFFD. In kTricky, \x01, \x1f and \x1b
    // are then replaced too, while the tab and \x7f stay, since XML 1.0 allows both.
    std::string out;
    for (char c : asJson(text)) {
        // Without the cast, where char is signed, the bytes of CJK names would be negative,
        // compare below 0x20 and be replaced as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            out += kReplacement;
        else
            out += c;
    }
    return out;
}

TEST_F(FormatTest, TextIsTheDefault)
{
    std::string expected;
    for (const Row &row : rows)
        expected += row.status + "\t" + row.text + "\n";
    expected += summary + "\n";
    const auto given = run("text");
    // The same run without --format: equal output from both pins text as the default.
    const auto plain = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(plain.out, expected);
    EXPECT_EQ(given.out, expected);
    EXPECT_EQ(given.exitCode, 1);
}

TEST_F(FormatTest, JsonDocumentParses)
{
    const auto r = run("json");
    EXPECT_EQ(r.exitCode, 1);
    const nlohmann::json doc = nlohmann::json::parse(r.out); // throws on invalid JSON or UTF-8
    EXPECT_EQ(doc.at("root"), tree.rootText());
    EXPECT_EQ(doc.at("manifest"), manifest);
    std::vector<Row> parsed;
    for (const auto &row : doc.at("rows"))
        parsed.push_back({ row.at("status"), row.at("text") });
    // A copy, since the fixture's rows are const and hold the raw bytes of the text format.
    std::vector<Row> expected = rows;
    for (Row &row : expected)
        row.text = asJson(row.text);
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(doc.at("ok"), 2);
    EXPECT_EQ(doc.at("errors"), 3);
    EXPECT_EQ(doc.at("total"), 5);
    EXPECT_EQ(doc.at("summary"), summary);
    EXPECT_EQ(doc.at("interrupted"), false);
}

TEST_F(FormatTest, JsonLinesOneRecordPerLine)
{
    const auto r = run("jsonl");
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<nlohmann::json> records = jsonLines(r.out);
    // One record for each row plus the closing summary. It must be an ASSERT: the loop below
    // indexes records by row number and would run past the end of a shorter list.
    ASSERT_EQ(records.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(records[i].at("type"), "row");
        EXPECT_EQ(records[i].at("status"), rows[i].status);
        EXPECT_EQ(records[i].at("text"), asJson(rows[i].text));
    }
    const nlohmann::json &last = records.back();
    EXPECT_EQ(last.at("type"), "summary");
    EXPECT_EQ(last.at("manifest"), manifest);
    EXPECT_EQ(last.at("ok"), 2);
    EXPECT_EQ(last.at("errors"), 3);
    EXPECT_EQ(last.at("summary"), summary);
}

void collectErrors(void *context, const char *format, ...)
{
    // Matches libxml2's printf-like error callback. The arguments are left out and just the format
    // string is kept, which is enough to tell whether the parser reported anything.
    static_cast<std::string *>(context)->append(format);
}

TEST_F(FormatTest, JunitParsesWithOneTestCasePerCheck)
{
    const auto r = run("junit");
    EXPECT_EQ(r.exitCode, 1);
    std::string errors;
    // The handler is libxml2's shared state and points at a local string, so it is reset right
    // after the parse, before an ASSERT can leave the test and end the string's life.
    xmlSetGenericErrorFunc(&errors, collectErrors);
    xmlDoc *doc = xmlReadMemory(r.out.data(), static_cast<int>(r.out.size()), "junit.xml", nullptr, XML_PARSE_NONET);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    ASSERT_NE(doc, nullptr) << errors << r.out;
    // A document can come back even when the parser had warnings, so a non-null result alone does
    // not show that the report is well formed.
    EXPECT_EQ(errors, "");
    xmlNode *root = xmlDocGetRootElement(doc);
    EXPECT_STREQ(reinterpret_cast<const char *>(root->name), "testsuites");
    const auto suites = children(root, "testsuite");
    ASSERT_EQ(suites.size(), 1u);
    EXPECT_EQ(attribute(suites[0], "name"), manifest);

    std::vector<Row> parsed;
    // Rebuilds a Row from each test case: no failure element means OK, one means ERROR. More than
    // one would put several errors into a single row.
    for (xmlNode *testCase : children(suites[0], "testcase")) {
        const auto failures = children(testCase, "failure");
        EXPECT_LE(failures.size(), 1u);
        const std::string name = attribute(testCase, "name");
        // Every failure here is a file that is not there.
        if (!failures.empty()) {
            EXPECT_EQ(attribute(failures[0], "type"), "missing");
            EXPECT_EQ(attribute(failures[0], "message"), name + ": missing");
        }
        parsed.push_back({ failures.empty() ? "OK" : "ERROR", name });
    }
    std::vector<Row> expected = rows;
    // The expected names go through asXml, not asJson, because control characters that JSON can
    // escape have no form in XML 1.0.
    for (Row &row : expected)
        row.text = asXml(row.text);
    EXPECT_EQ(parsed, expected);

    const auto out = children(suites[0], "system-out");
    ASSERT_EQ(out.size(), 1u);
    // xmlNodeGetContent returns a copy the caller owns, so it needs its own xmlFree. Freeing the
    // document ends the life of the nodes in suites and out.
    xmlChar *content = xmlNodeGetContent(out[0]);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(content)), summary);
    xmlFree(content);
    xmlFreeDoc(doc);
}

TEST_F(FormatTest, UnknownFormatIsAUsageError)
{
    const auto r = run("yaml");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match at the start alone, so this tests a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(r.err.rfind("tessarin-check: unknown format yaml", 0), 0u) << r.err;
    // --format as the last argument has no value and is a usage error, exit 2. The joined form
    // --format=json is accepted, and exit 1 there comes from the tree's three errors.
    EXPECT_EQ(RunProcess(kChecker, { tree.rootText(), manifest, "--format" }).exitCode, 2);
    EXPECT_EQ(RunProcess(kChecker, { "--format=json", tree.rootText(), manifest }).exitCode, 1);
}

// No rows at all still makes a whole document in every format (and says
// that nothing was checked).
TEST(FormatEmpty, EmptyRunsAreWholeDocuments)
{
    TempTree tree;
    const std::string manifest = tree.file("m.xml", "<?xml version='1.0'?>\r\n").string();
    const auto json = RunProcess(kChecker, { "--format", "json", tree.rootText(), manifest });
    // Nothing checked gives exit 2, as a usage error does, yet standard output still holds a
    // document that parses.
    EXPECT_EQ(json.exitCode, 2);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_TRUE(doc.at("rows").empty());
    EXPECT_EQ(doc.at("summary"), "");
    const auto junit = RunProcess(kChecker, { "--format", "junit", tree.rootText(), manifest });
    xmlDoc *xml
        = xmlReadMemory(junit.out.data(), static_cast<int>(junit.out.size()), "j.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(xml, nullptr) << junit.out;
    // at(0) throws if there is no suite, so the test fails there instead of reading past an empty
    // vector. The suite element must be present even with no test cases in it.
    EXPECT_TRUE(children(children(xmlDocGetRootElement(xml), "testsuite").at(0), "testcase").empty());
    xmlFreeDoc(xml);
}

// The tool's own texts come out right whatever the locale: the C and POSIX
// locales (cron, a service, a bare container) read and write UTF-8, a GBK
// locale writes GBK in the text format, and JSON and JUnit are UTF-8 in each.
struct LocaleCase {
    // Becomes the last part of the test's name through the lambda in INSTANTIATE_TEST_SUITE_P, so
    // it must be unique and hold just letters, digits or underscores, as GoogleTest requires.
    const char *name;
    const char *lcAll; // "": no locale set at all
    // Applies to the text format alone; the JSON and JUnit checks below expect UTF-8 whatever this
    // says.
    const char *textCharset;
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would dump the
// struct's bytes, which are pointers.
void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatLocale : public testing::TestWithParam<LocaleCase> { };

TEST_P(FormatLocale, OwnTextsReadRightInEveryFormat)
{
    const LocaleCase &c = GetParam();
    if (*c.lcAll != '\0') {
        // Asks whether the system has the locale without changing the test process's own. A null
        // result means it is not generated, and the case is skipped, as its outcome would say
        // nothing about the checker.
        const locale_t available = ::newlocale(LC_ALL_MASK, c.lcAll, nullptr);
        if (available == nullptr)
            GTEST_SKIP() << c.lcAll << " is not generated here (scripts/install-deps.sh generates it)";
        ::freelocale(available);
    }
    TempTree tree;
    tree.file("bin/a.dll");
    const std::string manifest
        = tree.file("m.xml", "<FolerName name='bin' count='1'>\r\n<fileName>a.dll</fileName>\r\n</folerName>\r\n")
              .string();
    // For NoneSet this is "LC_ALL=" with an empty value, which POSIX locale lookup treats as not
    // set.
    const std::vector<std::string> env = { std::string("LC_ALL=") + c.lcAll };
    // Each call starts a new process in the case's locale. Both rows pass, the count of bin and
    // a.dll, so exit 0 is expected in every format.
    const auto run = [&](const char *format) {
        ProcessResult r = RunProcess(kChecker, { "--format", format, tree.rootText(), manifest }, env);
        EXPECT_EQ(r.exitCode, 0) << format << ": " << r.err;
        return r;
    };
    const std::string countRow = "\\bin" + S;
    const std::string summary = "共检查文件数为：2";

    // The expected text is written in UTF-8 here and put through InCharset, so the comparison is
    // of bytes: for zh_CN.GBK the count suffix and summary must be GBK.
    EXPECT_EQ(run("text").out, InCharset("OK\t" + countRow + "\nOK\t\\bin\\a.dll\n" + summary + "\n", c.textCharset));

    const nlohmann::json doc = nlohmann::json::parse(run("json").out);
    EXPECT_EQ(doc.at("rows").at(0).at("text"), countRow);
    EXPECT_EQ(doc.at("summary"), summary);

    // Keeps the last line, where the summary record stands. getline gives no extra empty line for
    // the final newline, so last is not blanked by it.
    std::istringstream lines(run("jsonl").out);
    std::string line, last;
    while (std::getline(lines, line))
        last = line;
    EXPECT_EQ(nlohmann::json::parse(last).at("summary"), summary);

    const std::string junit = run("junit").out;
    xmlDoc *xml = xmlReadMemory(junit.data(), static_cast<int>(junit.size()), "j.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(xml, nullptr) << junit;
    xmlNode *suite = children(xmlDocGetRootElement(xml), "testsuite").at(0);
    // libxml2 hands out names and content in UTF-8 whatever the document's encoding, so they
    // compare directly with the literals here.
    EXPECT_EQ(attribute(children(suite, "testcase").at(0), "name"), countRow);
    xmlChar *content = xmlNodeGetContent(children(suite, "system-out").at(0));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(content)), summary);
    xmlFree(content);
    xmlFreeDoc(xml);
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatLocale,
    testing::Values(LocaleCase { "NoneSet", "", "UTF-8" }, LocaleCase { "C", "C", "UTF-8" },
        LocaleCase { "Posix", "POSIX", "UTF-8" }, LocaleCase { "Utf8", "C.UTF-8", "UTF-8" },
        LocaleCase { "Gbk", "zh_CN.GBK", "GBK" }),
    [](const testing::TestParamInfo<LocaleCase> &info) { return std::string(info.param.name); });

// What each row checked and where, as a script reads it, over a tree with a
// count of the root, a count that differs, a missing file, a missing folder
// and a manifest that stops at a line; and over a list as find writes it.
struct Subject {
    std::string status;
    std::string text;
    // "count" for a folder line, "file" for a file line, "list-line" for a line of a --list file,
    // "manifest" for the row that says where the manifest could not be read.
    std::string check;
    // Relative to the root with "/" between names, while text has the "\" form: \bin\demo.exe goes
    // with bin/demo.exe. It is empty for the root itself, and the manifest's own path on the
    // "manifest" row.
    std::string path;
    std::string kind; // the reason's, "" on an OK row
    bool operator==(const Subject &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Subject &s)
{
    return out << s.status << " " << testing::PrintToString(s.text) << " " << s.check << " "
               << testing::PrintToString(s.path) << " " << s.kind;
}

Subject subjectOf(const nlohmann::json &row)
{
    // at() throws on a missing key, so a row without status, text, check or path fails the test.
    // Only reason may be absent, and it then becomes "".
    return { row.at("status"), row.at("text"), row.at("check"), row.at("path"),
        row.contains("reason") ? row.at("reason").at("kind").get<std::string>() : "" };
}

class RowSubjects : public testing::Test {
protected:
    void SetUp() override
    {
        // bin holds two files against a count of 1, so its count differs; core is empty and
        // matches 0. The manifest lies in another tree because the root's count of 0 would be
        // wrong with a file beside bin.
        tree.file("bin/demo.exe");
        tree.file("bin/extra.dll");
        tree.folder("core");
        manifest = manifests
                       .file("m.xml",
                           "<?xml version='1.0'?>\r\n"
                           "<FolerName name='' count='0'>\r\n"
                           "</folerName>\r\n"
                           "<FolerName name='bin' count='1'>\r\n"
                           "<fileName>demo.exe</fileName>\r\n"
                           "<fileName>gone.exe</fileName>\r\n"
                           "</folerName>\r\n"
                           "<FolerName name='nofolder' count='2'>\r\n"
                           "<fileName>x.dll</fileName>\r\n"
                           "</folerName>\r\n"
                           "<FolerName name='core' count='0'>\r\n"
                           "<FolerName name='deep' count='0'>\r\n"
                           "</folerName>\r\n"
                           "</folerName>\r\n"
                           "<FolerName name='bad' count='x'>\r\n")
                       .string();
    }

    ProcessResult run(const std::string &format)
    {
        return RunProcess(kChecker, { "--format", format, tree.rootText(), manifest });
    }

    // A function, not a constant, because the last row holds the manifest's path, known after
    // SetUp. Three rows are OK and six are errors, the figures the JUnit tests expect. Adding a
    // manifest line changes these, and one above the bad count also moves the 15.
    std::vector<Subject> expected() const
    {
        return {
            { "OK", "\\" + S, "count", "", "" },
            { "ERROR", "\\bin" + S, "count", "bin", "count-differs" },
            { "OK", "\\bin\\demo.exe", "file", "bin/demo.exe", "" },
            { "ERROR", "\\bin\\gone.exe", "file", "bin/gone.exe", "missing" },
            { "ERROR", "\\nofolder", "count", "nofolder", "missing" },
            { "ERROR", "\\nofolder\\x.dll", "file", "nofolder/x.dll", "missing" },
            { "OK", "\\core" + S, "count", "core", "" },
            { "ERROR", "\\core\\deep", "count", "core/deep", "missing" },
            { "ERROR", manifest + "(第15行格式错误)", "manifest", manifest, "bad-manifest" },
        };
    }

    TempTree tree;
    TempTree manifests;
    std::string manifest;
};

TEST_F(RowSubjects, JsonRowsSayWhatTheyCheckedAndWhere)
{
    const auto r = run("json");
    EXPECT_EQ(r.exitCode, 1);
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    std::vector<Subject> parsed;
    for (const auto &row : doc.at("rows"))
        parsed.push_back(subjectOf(row));
    EXPECT_EQ(parsed, expected());
    const nlohmann::json &stop = doc.at("rows").back();
    EXPECT_EQ(stop.at("line"), 15);
    // Only the manifest's own row names a line.
    for (const auto &row : doc.at("rows"))
        EXPECT_EQ(row.contains("line"), row.at("check") == "manifest") << row;
    // The count's files no line listed, beside the rows.
    ASSERT_EQ(doc.at("unlisted").size(), 1u);
    // Of the two files in bin, demo.exe is listed and extra.dll is not. gone.exe is listed but
    // absent, so it is an error row and not a name here.
    EXPECT_EQ(doc.at("unlisted")[0].at("text"), "\\bin" + S);
    EXPECT_EQ(doc.at("unlisted")[0].at("path"), "bin");
    EXPECT_EQ(doc.at("unlisted")[0].at("names"), nlohmann::json::array({ "extra.dll" }));
}

TEST_F(RowSubjects, JsonLinesRowsSayWhatTheyCheckedAndWhere)
{
    const auto r = run("jsonl");
    EXPECT_EQ(r.exitCode, 1);
    std::istringstream lines(r.out);
    std::vector<Subject> parsed;
    std::vector<std::string> unlisted;
    // Rows and unlisted records are sorted out by type, since they share one stream; other
    // records, such as the summary, are passed over.
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        if (record.at("type") == "row")
            parsed.push_back(subjectOf(record));
        else if (record.at("type") == "unlisted")
            unlisted.push_back(record.at("text").get<std::string>() + " " + record.at("path").get<std::string>());
    }
    EXPECT_EQ(parsed, expected());
    EXPECT_EQ(unlisted, std::vector<std::string> { "\\bin" + S + " bin" });
}

TEST_F(RowSubjects, ListLinesArePathsBelowTheRoot)
{
    // Three spellings of paths. The leading "./" is dropped from both text and path, while a
    // leading "\" stays in the text and goes from the path. demo.exe is named twice and gets two
    // rows.
    const std::string list = manifests.file("list.txt", "bin/demo.exe\n./bin/gone.exe\n\\bin\\demo.exe\n").string();
    const auto r = RunProcess(kChecker, { "--format", "json", "--list", tree.rootText(), list });
    EXPECT_EQ(r.exitCode, 1);
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    std::vector<Subject> parsed;
    for (const auto &row : doc.at("rows"))
        parsed.push_back(subjectOf(row));
    const std::vector<Subject> wanted = {
        { "OK", "\\bin/demo.exe", "list-line", "bin/demo.exe", "" },
        { "ERROR", "\\bin/gone.exe", "list-line", "bin/gone.exe", "missing" },
        { "OK", "\\\\bin\\demo.exe", "list-line", "bin/demo.exe", "" },
    };
    EXPECT_EQ(parsed, wanted);
}

std::string readFile(const std::filesystem::path &path)
{
    // Binary mode keeps every byte as written, which the comparison of the bytes before the report
    // relies on. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

xmlNode *onlySuite(xmlDoc *doc)
{
    const auto suites = children(xmlDocGetRootElement(doc), "testsuite");
    // Null for no suite and for several alike; callers assert on it before using the result.
    return suites.size() == 1 ? suites[0] : nullptr;
}

class JunitReport : public RowSubjects {
protected:
    // The report as written to a regular file by the shell, after what the
    // shell wrote there before it (before), or appended (">>").
    std::string toFile(const std::string &before, const std::string &redirect = ">")
    {
        // The report lies outside the checked tree, since the shell creates it before the checker
        // starts and it would spoil the root's count of 0. In the command, before is $0 and this
        // path is $1; after the shift, "$@" is the checker with its arguments.
        const std::filesystem::path out = manifests.root() / "report.xml";
        // One redirection, so that the checker's output starts where the shell's ended.
        const auto r = RunProcess("/bin/sh",
            { "-c", "exec " + redirect + " \"$1\"; shift; printf '%s' \"$0\"; exec \"$@\"", before, out.string(),
                kChecker, "--format", "junit", tree.rootText(), manifest });
        // The final exec replaces the shell, so this exit code is the checker's own: 1 for the
        // errors in the tree.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        std::string report = readFile(out);
        // The shell's bytes must still be there unchanged: counts written at offsets taken from
        // the start of the file would land in them. They are then cut off, so callers get the
        // report alone, which parses as XML.
        EXPECT_EQ(report.substr(0, before.size()), before);
        return report.substr(before.size());
    }
};

TEST_F(JunitReport, AFileGetsItsCountsAndPassesTheSchema)
{
    // Bytes before the report: the counts go where the report's tags are,
    // not where they would be in a file of the report alone.
    for (const std::string before : { "", "written before\n" }) {
        const std::string report = toFile(before);
        const ValidatedJunit v = ValidateJunit(report);
        EXPECT_TRUE(v.valid) << v.errors << report;
        xmlDoc *doc = xmlReadMemory(report.data(), static_cast<int>(report.size()), "j.xml", nullptr, XML_PARSE_NONET);
        ASSERT_NE(doc, nullptr) << report;
        xmlNode *root = xmlDocGetRootElement(doc);
        xmlNode *suite = onlySuite(doc);
        ASSERT_NE(suite, nullptr);
        // The root and its one suite must both carry the counts, and the same ones: 9 rows, 6 of
        // them errors. Missing files and the unreadable manifest line count as failures, so errors
        // stays 0.
        for (xmlNode *node : { root, suite }) {
            EXPECT_EQ(attribute(node, "tests"), "9");
            EXPECT_EQ(attribute(node, "failures"), "6");
            EXPECT_EQ(attribute(node, "errors"), "0");
            EXPECT_EQ(attribute(node, "skipped"), "0");
            // The time differs between runs, so this asks just that it starts with a number; stod
            // throws when the attribute is empty or not numeric.
            EXPECT_NO_THROW((void)std::stod(attribute(node, "time")));
        }
        EXPECT_EQ(children(suite, "testcase").size(), 9u);
        xmlFreeDoc(doc);
    }
}

TEST_F(JunitReport, UnlistedNamesAreInTheirCountsFailure)
{
    const std::string report = toFile("");
    xmlDoc *doc = xmlReadMemory(report.data(), static_cast<int>(report.size()), "j.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << report;
    xmlNode *suite = onlySuite(doc);
    ASSERT_NE(suite, nullptr);
    EXPECT_TRUE(children(suite, "system-err").empty()) << report;
    // Keyed by test case name, so cases sharing a name would merge. The size of 6 checked below
    // therefore also shows that the six failures have different names.
    std::map<std::string, std::string> failureTexts;
    for (xmlNode *testCase : children(suite, "testcase")) {
        for (xmlNode *failure : children(testCase, "failure")) {
            xmlChar *content = xmlNodeGetContent(failure);
            // The assignment copies the text into the map, so the buffer can be freed on the next
            // line.
            failureTexts[attribute(testCase, "name")] = reinterpret_cast<const char *>(content);
            xmlFree(content);
        }
    }
    EXPECT_EQ(failureTexts.at("\\bin" + S), "not listed in the manifest: extra.dll");
    // A missing file's failure has no body; its reason is in the attributes.
    EXPECT_EQ(failureTexts.at("\\bin\\gone.exe"), "");
    EXPECT_EQ(failureTexts.size(), 6u);
    xmlFreeDoc(doc);
}

// A pipe cannot be written over: the report parses, holds every test case,
// and lacks the counts, which schema-checking readers want.
TEST_F(JunitReport, APipeGetsNoCounts)
{
    const auto r = run("junit");
    EXPECT_EQ(r.exitCode, 1);
    // Three results together: the report parses, fails the schema, and the schema's complaint
    // mentions "tests", so it is the missing counts that are reported and not just some other
    // fault.
    const ValidatedJunit v = ValidateJunit(r.out);
    EXPECT_TRUE(v.parsed) << r.out;
    EXPECT_FALSE(v.valid);
    EXPECT_NE(v.errors.find("tests"), std::string::npos) << v.errors;
    // Two spaces in a row would be blank room left in a tag for counts to be filled in later,
    // which cannot happen on a pipe.
    EXPECT_EQ(r.out.find("  "), std::string::npos) << "room kept on a pipe:\n" << r.out;
    // Appended to, a file is not written over either (Linux appends whatever the offset).
    const std::string appended = toFile("", ">>");
    // The "=" matters: without it the search would also match the start of the testsuites
    // element's name.
    EXPECT_EQ(appended.find("tests="), std::string::npos) << appended;
    EXPECT_TRUE(ValidateJunit(appended).parsed) << appended;
}

} // namespace
} // namespace tessarin::test
