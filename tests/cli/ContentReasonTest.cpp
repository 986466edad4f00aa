// The reasons of files whose content differs or cannot be read, as each
// format carries them: built from the content check's results as the run
// builds them, written by the checker's own writers, and read back with
// real parsers (JSON by nlohmann's, JUnit by libxml2 against the schema).
#include "ContentChecks.h"
#include "MemoryChannel.h"
#include "OutputBuffer.h"
#include "OutputFormat.h"
#include "Reports.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessarin::test {
namespace {

const std::string kExpectedHex = "0967115f2813a3541eaef77de9d9d5773f1c0c04314b0bbfe4ff3b3b1c55b5d5";
const std::string kFoundHex = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

ContentResult sizeDiffers(std::uint64_t expected, std::uint64_t found)
{
    ContentResult result;
    result.kind = ContentResult::Kind::SizeDiffers;
    result.expectedSize = expected;
    result.foundSize = found;
    return result;
}

ContentResult digestDiffers(std::uint64_t size)
{
    ContentResult result;
    result.kind = ContentResult::Kind::DigestDiffers;
    result.foundSize = size;
    result.expectedSha256 = kExpectedHex;
    result.foundSha256 = kFoundHex;
    return result;
}

// As the digest services report a file that is there but whose bytes they
// cannot have: the system's words.
ContentResult unreadable(std::string words)
{
    ContentResult result;
    result.kind = ContentResult::Kind::Unreadable;
    result.failure = FailureReason { FailureReason::Kind::Unreadable, std::move(words), {}, -1, -1 };
    return result;
}

struct ReasonCase {
    std::string text; // the row's text, as the engine writes it
    std::string path; // the row's path in JSON
    ContentResult result;
    std::string words; // what a person reads
    nlohmann::json fields; // the JSON reason
};

const std::vector<ReasonCase> &reasonCases()
{
    static const std::vector<ReasonCase> cases = {
        { "\\bin\\app.dll", "bin/app.dll", sizeDiffers(4096, 4100), "size differs: expected 4096 bytes, found 4100",
            { { "kind", "content-differs" }, { "expected", 4096 }, { "found", 4100 } } },
        // A download cut short past 4 GiB: the sizes pass 32 bits.
        { "\\data\\big.pak", "data/big.pak", sizeDiffers(5368709120, 2147483648),
            "size differs: expected 5368709120 bytes, found 2147483648",
            { { "kind", "content-differs" }, { "expected", 5368709120 }, { "found", 2147483648 } } },
        { "\\one.txt", "one.txt", sizeDiffers(1, 0), "size differs: expected 1 byte, found 0",
            { { "kind", "content-differs" }, { "expected", 1 }, { "found", 0 } } },
        // The same size, other bytes: a DLL of another build, a file zeroed in place.
        { "\\bin\\core.dll", "bin/core.dll", digestDiffers(65536),
            "content differs: SHA-256 expected " + kExpectedHex + ", found " + kFoundHex,
            { { "kind", "content-differs" }, { "expected", 65536 }, { "found", 65536 },
                { "expectedSha256", kExpectedHex }, { "foundSha256", kFoundHex } } },
        { "\\bin\\secret.key", "bin/secret.key", unreadable("Permission denied"), "cannot be read (Permission denied)",
            { { "kind", "unreadable" }, { "message", "Permission denied" } } },
        // Windows' words for a file another program holds open without sharing it.
        { "\\bin\\in use.dll", "bin/in use.dll",
            unreadable("The process cannot access the file because it is being used by another process."),
            "cannot be read (The process cannot access the file because it is being used by another process.)",
            { { "kind", "unreadable" },
                { "message", "The process cannot access the file because it is being used by another process." } } },
    };
    return cases;
}

const std::string kOkText = "\\bin\\ok.exe";
const std::string kSummary = "共检查文件数为：7\n其中共有6处错误，请仔细检查。";

struct Written {
    std::string out;
    std::vector<std::string> reasonLines; // the text format's lines for standard error
};

// One OK row, then an ERROR row a case, as a run hands them on; into a
// channel that is a regular file, so a JUnit report gets its counts.
Written write(OutputFormat format)
{
    Written written;
    MemoryChannel file;
    {
        OutputBuffer out(file);
        const std::unique_ptr<RowSink> writer
            = MakeWriter(format, out, false, [&](const std::string &line) { written.reasonLines.push_back(line); });
        writer->Begin({ "/opt/app", "app.xml", false });
        writer->Row(true, "OK", kOkText, nullptr, RowSubject { RowSubject::Check::File, kOkText, 0 });
        for (const ReasonCase &c : reasonCases()) {
            const std::optional<FailureReason> reason = ReasonFor(c.result);
            EXPECT_TRUE(reason.has_value()) << c.text;
            writer->Row(
                false, "ERROR", c.text, reason ? &*reason : nullptr, RowSubject { RowSubject::Check::File, c.text, 0 });
        }
        writer->End(RunEnd { 1, static_cast<std::int64_t>(reasonCases().size()), kSummary, false, "" });
        EXPECT_TRUE(out.Flush());
    }
    written.out = file.written;
    return written;
}

// A reason as a format shows it: its kind word, the words a person reads,
// the JSON members; what the format does not carry stays empty.
struct Shown {
    std::string kind;
    std::string words;
    nlohmann::json fields;
    bool operator==(const Shown &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Shown &shown)
{
    return out << shown.kind << " | " << shown.words << " | " << shown.fields.dump();
}

struct FormatCase {
    const char *name;
    OutputFormat format;
    // The ERROR rows' reasons, read back from what the writer wrote; fails
    // the test where the document itself is wrong.
    std::vector<Shown> (*readBack)(const Written &);
    // What the format shows of a case.
    Shown (*expected)(const ReasonCase &);
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<Shown> textReasons(const Written &written)
{
    // The rows stay as they were; the reasons go to standard error.
    std::string rows = "OK\t" + kOkText + "\n";
    for (const ReasonCase &c : reasonCases())
        rows += "ERROR\t" + c.text + "\n";
    EXPECT_EQ(written.out, rows + kSummary + "\n");
    std::vector<Shown> shown;
    for (std::size_t i = 0; i < written.reasonLines.size(); ++i) {
        const std::string head = "ERROR " + reasonCases().at(i).text + ": ";
        const std::string &line = written.reasonLines[i];
        EXPECT_EQ(line.substr(0, head.size()), head);
        shown.push_back({ "", line.substr(head.size()), nullptr });
    }
    return shown;
}

std::vector<Shown> jsonReasons(const std::vector<nlohmann::json> &rows)
{
    std::vector<Shown> shown;
    EXPECT_EQ(rows.size(), reasonCases().size() + 1);
    if (rows.empty())
        return shown;
    EXPECT_FALSE(rows[0].contains("reason"));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("text"), reasonCases().at(i - 1).text);
        EXPECT_EQ(rows[i].at("path"), reasonCases().at(i - 1).path);
        const nlohmann::json &reason = rows[i].at("reason");
        shown.push_back({ reason.at("kind").get<std::string>(), "", reason });
    }
    return shown;
}

std::vector<Shown> jsonDocumentReasons(const Written &written)
{
    const nlohmann::json doc = nlohmann::json::parse(written.out);
    EXPECT_EQ(doc.at("errors"), reasonCases().size());
    return jsonReasons(doc.at("rows").get<std::vector<nlohmann::json>>());
}

std::vector<Shown> jsonLinesReasons(const Written &written)
{
    std::vector<nlohmann::json> records = jsonLines(written.out);
    EXPECT_FALSE(records.empty());
    if (!records.empty()) {
        EXPECT_EQ(records.back().at("type"), "summary");
        records.pop_back();
    }
    return jsonReasons(records);
}

std::vector<Shown> junitReasons(const Written &written)
{
    const ValidatedJunit validated = ValidateJunit(written.out);
    EXPECT_TRUE(validated.valid) << validated.errors << written.out;
    const ParsedJunit report(written.out);
    std::vector<Shown> shown;
    const std::vector<JunitFailure> failures = report.failures();
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const std::string head = reasonCases().at(i).text + ": ";
        EXPECT_EQ(failures[i].message.substr(0, head.size()), head);
        EXPECT_EQ(failures[i].text, "");
        shown.push_back({ failures[i].type, failures[i].message.substr(head.size()), nullptr });
    }
    return shown;
}

Shown wordsOnly(const ReasonCase &c)
{
    return { "", c.words, nullptr };
}

Shown fieldsOnly(const ReasonCase &c)
{
    return { c.fields.at("kind").get<std::string>(), "", c.fields };
}

Shown kindAndWords(const ReasonCase &c)
{
    return { c.fields.at("kind").get<std::string>(), c.words, nullptr };
}

class ContentReasons : public testing::TestWithParam<FormatCase> { };

TEST_P(ContentReasons, SayWhatDiffersInEveryFormat)
{
    const FormatCase &format = GetParam();
    const Written written = write(format.format);
    std::vector<Shown> expected;
    for (const ReasonCase &c : reasonCases())
        expected.push_back(format.expected(c));
    EXPECT_EQ(format.readBack(written), expected) << written.out;
}

INSTANTIATE_TEST_SUITE_P(Formats, ContentReasons,
    testing::Values(FormatCase { "text", OutputFormat::Text, textReasons, wordsOnly },
        FormatCase { "json", OutputFormat::Json, jsonDocumentReasons, fieldsOnly },
        FormatCase { "jsonl", OutputFormat::JsonLines, jsonLinesReasons, fieldsOnly },
        FormatCase { "junit", OutputFormat::Junit, junitReasons, kindAndWords }),
    [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
