// libFuzzer target: arbitrary bytes as a manifest, and as a plain list, over a
// real temporary tree. Beyond crashes and sanitizer reports it stops on any
// broken promise: counters that disagree with the rows, JSON or JUnit output
// that its parser rejects, a diagnostic that would write control characters.
#include "CheckEngine.h"
#include "JsonWriter.h"
#include "JunitWriter.h"
#include "OutputBuffer.h"
#include "StopDiagnostic.h"
#include "StreamingGrid.h"
#include "posix/DescriptorOutput.h"
#include "posix/PosixDirectorySearch.h"
#include "posix/PosixFileSystem.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libxml/parser.h>
#include <nlohmann/json.hpp>
#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tree the seed manifests describe, in a fresh temporary folder.
struct Fixture
{
    fs::path root;
    std::string manifest;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "tessarin-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        for (const char *file : {"tree/bin/demo.exe", "tree/bin/demo.cfg", "tree/bin/plugins/core.dll",
                                 "tree/中文/说明.txt", "tree/a b/[x] \"q\".txt", "tree/\xff.dat", "tree/top.txt"}) {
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
class Tee final : public tessarin::RowSink
{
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
    void Row(bool ok, std::string_view status, std::string_view text) override
    {
        if (ok != (status == "OK") || (!ok && status != "ERROR"))
            std::abort();
        (ok ? okRows : errorRows)++;
        m_a.Row(ok, status, text);
        m_b.Row(ok, status, text);
    }
    void End(const tessarin::RunEnd &end) override
    {
        m_a.End(end);
        m_b.End(end);
    }
    std::int64_t okRows = 0, errorRows = 0;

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

void oneRun(Fixture &f, bool asList)
{
    const int jsonFd = ::memfd_create("json", 0), junitFd = ::memfd_create("junit", 0);
    if (jsonFd < 0 || junitFd < 0)
        std::abort();
    {
        tessarin::DescriptorOutput jsonChannel(jsonFd), junitChannel(junitFd);
        tessarin::OutputBuffer jsonOut(jsonChannel), junitOut(junitChannel);
        tessarin::JsonWriter json(jsonOut);
        tessarin::JunitWriter junit(junitOut);
        Tee tee(json, junit);
        tessarin::StreamingGrid grid(tee);
        tessarin::PosixFileSystem fileSystem;
        tessarin::PosixDirectorySearch search;
        tessarin::CheckEngine engine(grid, fileSystem, search);
        const std::string root = (f.root / "tree").string();
        tee.Begin({root, f.manifest, asList});
        tessarin::RunSummary summary;
        if (!asList) {
            summary = engine.Run(root, f.manifest);
            if (const auto &stop = engine.Reader().LastStop()) {
                for (char c : tessarin::DescribeStop(f.manifest, *stop)) {
                    if (static_cast<unsigned char>(c) < 0x20)
                        std::abort();
                }
            }
        } else {
            engine.Ledger().StartRun();
            engine.Ledger().SetRootPath(root);
            try {
                engine.CheckFileFromText(f.manifest, root + "\\");
            } catch (const std::exception &) {
                // A list the reader cannot take passes out; the checker reports it.
            }
            summary = engine.Summary();
        }
        const auto &ledger = engine.Ledger();
        if (ledger.intOkCount() != tee.okRows || ledger.intErrorCount() != tee.errorRows)
            std::abort();
        if (summary.red != (ledger.intErrorCount() > 0))
            std::abort();
        tee.End({ledger.intOkCount(), ledger.intErrorCount(), summary.text, false, {}});
    }
    const std::string jsonText = readBack(jsonFd);
    const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || doc.at("rows").size() != static_cast<std::size_t>(doc.at("total").get<std::int64_t>()))
        std::abort();
    const std::string junitText = readBack(junitFd);
    xmlDoc *xml = xmlReadMemory(junitText.data(), static_cast<int>(junitText.size()), "junit.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_HUGE);
    if (xml == nullptr)
        std::abort();
    xmlFreeDoc(xml);
    ::close(jsonFd);
    ::close(junitFd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    xmlSetGenericErrorFunc(nullptr, silentXmlErrors);
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fixture &f = fixture();
    {
        std::ofstream out(f.manifest, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    oneRun(f, false);
    oneRun(f, true);
    return 0;
}
