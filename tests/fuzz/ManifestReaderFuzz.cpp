// libFuzzer target: arbitrary bytes as a manifest, and as a plain list, over a
// real temporary tree, in a UTF-8 locale or in GBK or GB18030, whose trail
// bytes can look like ASCII. Beyond crashes and sanitizer reports it stops on
// any broken promise: counters that disagree with the rows, JSON or JUnit
// output that its parser rejects, a diagnostic that would write control
// characters, a line past the length limit that is read or one within it that
// is refused, or content checks that change a row's text or order (the
// manifest is checked again with its digest lines read).
//
// The first byte of an input chooses how the rest is taken:
//   bits 0-1  the locale: C.UTF-8, zh_CN.GBK, zh_CN.GB18030, zh_CN.UTF-8;
//   bit 2     a first line about 1 MiB long, which no input of a sensible
//             length reaches: the next two bytes give its length as a signed
//             distance from the limit (little-endian), and the text up to the
//             first LF is PREFIX \x01 FILLER \x01 SUFFIX (or FILLER alone),
//             the filler, its CRs dropped, repeated until the line has that
//             length.
// The rest is the manifest as it is. A long line costs hundreds of short
// inputs, so TESSARIN_FUZZ_LINES=short takes bit 2 as clear and =long as set;
// scripts/run-fuzz.sh gives each its share of the time.
#include "CheckEngine.h"
#include "FileSystem.h"
#include "JsonWriter.h"
#include "JunitWriter.h"
#include "OutputBuffer.h"
#include "PosixContentDigest.h"
#include "PosixDirectorySearch.h"
#include "PosixFileOutput.h"
#include "PosixFileSystem.h"
#include "StopDiagnostic.h"
#include "StreamingGrid.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <libxml/parser.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tree the seed manifests describe, in a fresh temporary folder.
struct Fixture {
    fs::path root;
    std::string manifest;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "tessarin-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        // Names in UTF-8 and in GBK (中文/说明.txt; 乗 and 丗, whose trail bytes are
        // "\\" and "F"; 𠀀 in four GB18030 bytes), so that each locale finds some.
        for (const char *file :
            { "tree/bin/demo.exe", "tree/bin/demo.cfg", "tree/bin/plugins/core.dll", "tree/中文/说明.txt",
                "tree/a b/[x] \"q\".txt", "tree/\xff.dat", "tree/top.txt", "tree/\xd6\xd0\xce\xc4/\xcb\xb5\xc3\xf7.txt",
                "tree/\x81\x5c.txt", "tree/\x81\x46/\x95\x32\x82\x36.txt" }) {
            const fs::path path = root / file;
            fs::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
        fs::create_directories(root / "tree/empty");
        fs::create_symlink("demo.exe", root / "tree/bin/alias.exe");
        manifest = (root / "input").string();
    }
    ~Fixture()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// Hands every row to two writers and keeps count.
class Tee final : public tessarin::RowSink {
public:
    Tee(RowSink &a, RowSink &b)
        : m_a(a)
        , m_b(b)
    {
    }
    void Begin(const tessarin::RunSource &source) override
    {
        m_a.Begin(source);
        m_b.Begin(source);
    }
    void Row(bool ok, std::string_view status, std::string_view text, const tessarin::FailureReason *reason,
        const tessarin::RowSubject &subject) override
    {
        if (ok != (status == "OK") || (!ok && status != "ERROR") || (ok && reason != nullptr))
            std::abort();
        (ok ? okRows : errorRows)++;
        texts.emplace_back(text);
        m_a.Row(ok, status, text, reason, subject);
        m_b.Row(ok, status, text, reason, subject);
    }
    void Unlisted(
        std::string_view rowText, const tessarin::RowSubject &subject, const std::vector<std::string> &names) override
    {
        m_a.Unlisted(rowText, subject, names);
        m_b.Unlisted(rowText, subject, names);
    }
    void End(const tessarin::RunEnd &end) override
    {
        m_a.End(end);
        m_b.End(end);
    }
    std::int64_t okRows = 0, errorRows = 0;
    std::vector<std::string> texts;

private:
    RowSink &m_a;
    RowSink &m_b;
};

std::string readBack(int fd)
{
    std::string text;
    char buffer[65536];
    off_t offset = 0;
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, offset)) > 0; offset += n)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void silentXmlErrors(void *, const char *, ...)
{
}

constexpr const char *kLocales[] = { "C.UTF-8", "zh_CN.GBK", "zh_CN.GB18030", "zh_CN.UTF-8" };
constexpr std::uint8_t kLongLine = 0x04;

struct Input {
    const char *locale = kLocales[0];
    std::string manifest;
    // Set when the first line is long and holds no CR, so its length is known.
    std::optional<bool> firstLineTooLong;
};

enum class Lines { AsTheInputSays, Short, Long };
Lines g_lines = Lines::AsTheInputSays;

Input decode(const std::uint8_t *data, std::size_t size)
{
    Input input;
    if (size == 0)
        return input;
    std::uint8_t mode = data[0];
    if (g_lines != Lines::AsTheInputSays)
        mode = static_cast<std::uint8_t>(g_lines == Lines::Long ? (mode | kLongLine) : (mode & ~kLongLine));
    input.locale = kLocales[mode & 0x03];
    const char *rest = reinterpret_cast<const char *>(data) + 1;
    std::size_t restSize = size - 1;
    if ((mode & kLongLine) == 0 || restSize < 2) {
        input.manifest.assign(rest, restSize);
        return input;
    }
    std::int16_t distance = 0;
    std::memcpy(&distance, rest, sizeof distance); // the fuzzer runs on little-endian machines
    const std::string_view body(rest + 2, restSize - 2);
    const std::size_t headEnd = std::min(body.find('\n'), body.size());
    const std::string_view head = body.substr(0, headEnd);
    std::string_view prefix, fillerText = head, suffix;
    if (const std::size_t first = head.find('\x01'); first != std::string_view::npos) {
        prefix = head.substr(0, first);
        fillerText = head.substr(first + 1);
        if (const std::size_t second = fillerText.find('\x01'); second != std::string_view::npos) {
            suffix = fillerText.substr(second + 1);
            fillerText = fillerText.substr(0, second);
        }
    }
    // The filler holds no line break (the head ends at the first LF): a CR
    // repeated would make the long line hundreds of thousands of short ones,
    // slow to check and to parse back under the sanitizers, and the mode's
    // one long line would be gone. A CR in the prefix or suffix still splits
    // the line next to the limit.
    std::string filler(fillerText);
    filler.erase(std::remove(filler.begin(), filler.end(), '\r'), filler.end());
    if (filler.empty())
        filler = "x";
    const auto length = static_cast<std::size_t>(static_cast<std::int64_t>(tessarin::kMaxLineBytes) + distance);
    std::string &line = input.manifest;
    line.reserve(length + body.size());
    line.append(prefix);
    const std::size_t fill = length > prefix.size() + suffix.size() ? length - prefix.size() - suffix.size() : 0;
    for (std::size_t done = 0; done < fill; done += filler.size())
        line.append(filler, 0, fill - done);
    line.append(suffix);
    if (line.find('\r') == std::string::npos)
        input.firstLineTooLong = line.size() > tessarin::kMaxLineBytes;
    line.append(body.substr(headEnd));
    return input;
}

// The row texts of the manifest checked with its digest lines read.
class Texts final : public tessarin::RowSink {
public:
    void Begin(const tessarin::RunSource &) override { }
    void Row(bool, std::string_view, std::string_view text, const tessarin::FailureReason *,
        const tessarin::RowSubject &) override
    {
        texts.emplace_back(text);
    }
    void Unlisted(std::string_view, const tessarin::RowSubject &, const std::vector<std::string> &) override { }
    void End(const tessarin::RunEnd &) override { }
    std::vector<std::string> texts;
};

std::vector<std::string> contentRowTexts(Fixture &f)
{
    Texts texts;
    tessarin::StreamingGrid grid(texts);
    tessarin::posix::PosixFileSystem fileSystem;
    tessarin::posix::PosixDirectorySearch search;
    tessarin::posix::PosixContentDigest digest;
    tessarin::CheckEngine engine(grid, fileSystem, search);
    engine.SetContentDigest(&digest, 2);
    engine.Run((f.root / "tree").string(), f.manifest);
    return texts.texts;
}

// Returns the row texts of the run.
std::vector<std::string> oneRun(Fixture &f, bool asList, std::optional<bool> firstLineTooLong)
{
    std::vector<std::string> rowTexts;
    const int jsonFd = ::memfd_create("json", 0), junitFd = ::memfd_create("junit", 0);
    if (jsonFd < 0 || junitFd < 0)
        std::abort();
    {
        tessarin::posix::PosixFileOutput jsonChannel(jsonFd), junitChannel(junitFd);
        tessarin::OutputBuffer jsonOut(jsonChannel), junitOut(junitChannel);
        tessarin::JsonWriter json(jsonOut);
        tessarin::JunitWriter junit(junitOut);
        Tee tee(json, junit);
        tessarin::StreamingGrid grid(tee);
        tessarin::posix::PosixFileSystem fileSystem;
        tessarin::posix::PosixDirectorySearch search;
        tessarin::CheckEngine engine(grid, fileSystem, search);
        const std::string root = (f.root / "tree").string();
        tee.Begin({ root, f.manifest, asList });
        tessarin::RunSummary summary;
        if (!asList) {
            summary = engine.Run(root, f.manifest);
            const auto &stop = engine.Reader().LastStop();
            if (stop) {
                for (char c : tessarin::DescribeStop(f.manifest, *stop)) {
                    if (static_cast<unsigned char>(c) < 0x20)
                        std::abort();
                }
            }
            const bool stoppedTooLong = stop && stop->reason == tessarin::StopReason::LineTooLong;
            if (firstLineTooLong && *firstLineTooLong != (stoppedTooLong && stop->lineNumber == 1))
                std::abort();
        } else {
            engine.Ledger().StartRun();
            engine.Ledger().SetRootPath(root);
            bool tooLong = false;
            try {
                engine.CheckFileFromText(f.manifest, root + "\\");
            } catch (const tessarin::LineTooLongError &) {
                tooLong = true;
            } catch (const std::exception &) {
                // A list the reader cannot take passes out; the checker reports it.
            }
            if (firstLineTooLong && *firstLineTooLong != tooLong)
                std::abort();
            summary = engine.Summary();
        }
        const auto &ledger = engine.Ledger();
        if (ledger.intOkCount() != tee.okRows || ledger.intErrorCount() != tee.errorRows)
            std::abort();
        if (summary.red != (ledger.intErrorCount() > 0))
            std::abort();
        tee.End({ ledger.intOkCount(), ledger.intErrorCount(), summary.text, false, {} });
        rowTexts = std::move(tee.texts);
    }
    const std::string jsonText = readBack(jsonFd);
    const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || doc.at("rows").size() != static_cast<std::size_t>(doc.at("total").get<std::int64_t>()))
        std::abort();
    const std::string junitText = readBack(junitFd);
    xmlDoc *xml = xmlReadMemory(
        junitText.data(), static_cast<int>(junitText.size()), "junit.xml", nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (xml == nullptr)
        std::abort();
    xmlFreeDoc(xml);
    ::close(jsonFd);
    ::close(junitFd);
    return rowTexts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (const char *lines = std::getenv("TESSARIN_FUZZ_LINES")) {
        const std::string_view wanted = lines;
        g_lines = wanted == "long" ? Lines::Long : wanted == "short" ? Lines::Short : Lines::AsTheInputSays;
    }
    // A locale that is missing would quietly fuzz in "C" instead.
    for (const char *locale : kLocales) {
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            std::fprintf(stderr, "fuzz: the locale %s is missing; scripts/install-deps.sh makes it\n", locale);
            std::exit(1);
        }
    }
    xmlSetGenericErrorFunc(nullptr, silentXmlErrors);
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fixture &f = fixture();
    const Input input = decode(data, size);
    std::setlocale(LC_ALL, input.locale);
    {
        std::ofstream out(f.manifest, std::ios::binary | std::ios::trunc);
        out.write(input.manifest.data(), static_cast<std::streamsize>(input.manifest.size()));
    }
    const std::vector<std::string> rows = oneRun(f, false, input.firstLineTooLong);
    // Content checks change a file row's status at most, never its text or place.
    if (input.manifest.find("<?") != std::string::npos && contentRowTexts(f) != rows)
        std::abort();
    oneRun(f, true, input.firstLineTooLong);
    return 0;
}
