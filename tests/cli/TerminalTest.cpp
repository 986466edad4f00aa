// The checker at a terminal: the progress line, red "ERROR", Ctrl-C and the
// other signals that end a run. The manifest is a FIFO fed by the test, so the
// run lasts as long as it needs.
#include "TempTree.h"
#include "TerminalProcess.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessarin::test {
namespace {

using namespace std::chrono_literals;

const std::string kChecker = TESSARIN_CHECK_PATH;
constexpr auto kPatience = 20s;

// A FIFO the test writes manifest lines into, held open so the reader waits.
class FedManifest {
public:
    explicit FedManifest(TempTree &tree)
        : m_path((tree.root() / "fed.xml").string())
    {
        if (::mkfifo(m_path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
        // Read-write, so the checker finds a writer however early it opens it.
        m_fd = ::open(m_path.c_str(), O_RDWR);
    }
    ~FedManifest() { Close(); }
    const std::string &path() const { return m_path; }
    void Write(const std::string &text) const
    {
        ASSERT_EQ(::write(m_fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

std::string lines(const std::string &line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\r\n";
    return text;
}

// Feeds batches of lines for about the given time.
void feed(FedManifest &manifest, const std::string &line, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        manifest.Write(lines(line, 20));
        std::this_thread::sleep_for(20ms);
    }
}

// Feeds a.txt's line in batches of 20 until the checker shows its progress
// on the terminal (a draw ends by clearing the rest of the line, in every
// language); the lines fed, 0 when it never showed it.
std::int64_t feedUntilShown(FedManifest &manifest, TerminalProcess &checker)
{
    for (int batch = 1; batch <= 200; ++batch) {
        manifest.Write(lines("<fileName>a.txt</fileName>", 20));
        if (checker.WaitForTerminal("\x1b[K", 20ms))
            return 20 * batch;
    }
    return 0;
}

// Splits what stderr's terminal showed into progress draws: "\r TEXT ESC[K".
struct Draws {
    std::vector<std::string> texts;
    bool erasedAtEnd = false;
};
Draws progressDraws(const std::string &screen)
{
    Draws draws;
    const std::string erase = "\x1b[K";
    std::size_t at = 0;
    while ((at = screen.find('\r', at)) != std::string::npos) {
        const std::size_t end = screen.find(erase, at);
        if (end == std::string::npos)
            break;
        const std::string text = screen.substr(at + 1, end - at - 1);
        if (!text.empty())
            draws.texts.push_back(text);
        draws.erasedAtEnd = text.empty();
        at = end + erase.size();
    }
    return draws;
}

int columnsOf(const std::string &text)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    std::wstring wide(text.size() + 1, L'\0');
    const std::size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
    if (n == static_cast<std::size_t>(-1))
        return -1;
    return ::wcswidth(wide.c_str(), n);
}

// In the user's language, cut by columns: a Chinese character takes two.
TEST(TerminalProgress, DrawnOnStderrCutToWidthAndErased)
{
    struct LanguageCase {
        std::vector<std::string> env;
        std::string counts; // what stands before the path
    };
    for (const LanguageCase &c : { LanguageCase { {}, " checked, 0 errors: \\\\很长" },
             LanguageCase { { "LC_ALL=zh_CN.UTF-8", "LANGUAGE=zh_CN" }, " 项，0 处错误：\\\\很长" } }) {
        TempTree tree;
        const std::string longName = "很长的名字" + std::string(60, 'n') + ".dat";
        tree.file(longName);
        FedManifest manifest(tree);
        TerminalProcess::Options options;
        options.stdoutOnTerminal = false;
        options.columns = 40;
        options.env = c.env;
        TerminalProcess checker(kChecker, { tree.rootText(), manifest.path() }, options);
        const auto started = std::chrono::steady_clock::now();
        feed(manifest, "<fileName>" + longName + "</fileName>", 700ms);
        manifest.Close();
        const ProcessResult r = checker.Finish(kPatience);
        const auto elapsed
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        ASSERT_EQ(r.exitCode, 0) << checker.Terminal();

        const Draws draws = progressDraws(checker.Terminal());
        ASSERT_GE(draws.texts.size(), 2u) << checker.Terminal();
        EXPECT_LE(static_cast<long>(draws.texts.size()), elapsed.count() / 100 + 1);
        EXPECT_TRUE(draws.erasedAtEnd);
        for (const std::string &text : draws.texts) {
            EXPECT_LE(columnsOf(text), 39) << text;
            EXPECT_NE(text.find(c.counts), std::string::npos) << text;
            EXPECT_EQ(text.substr(text.size() - 3), "...");
        }
        // The rows on stdout are untouched by it.
        EXPECT_EQ(r.out.rfind("OK\t\\\\" + longName + "\n", 0), 0u);
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    }
}

// While a long file is read for its digest no row comes; the line still
// moves, counting the bytes read against those the manifest announces.
TEST(TerminalProgress, CountsTheBytesOfALongContentCheck)
{
    TempTree tree;
    constexpr off_t kSize = off_t { 3 } << 30; // sparse: read at memory speed
    tree.file("big.bin");
    ASSERT_EQ(::truncate((tree.rootText() + "/big.bin").c_str(), kSize), 0);
    tree.file("Test.xml",
        "<fileName>big.bin</fileName>\n<?tessarin size='" + std::to_string(kSize) + "' sha256='" + std::string(64, '0')
            + "'?>\n");
    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    TerminalProcess checker(kChecker, { tree.rootText(), tree.rootText() + "/Test.xml" }, options);
    const ProcessResult r = checker.Finish(60s);
    ASSERT_EQ(r.exitCode, 1) << checker.Terminal();
    EXPECT_NE(r.out.find("ERROR\t\\\\big.bin"), std::string::npos) << r.out;

    const Draws draws = progressDraws(checker.Terminal());
    ASSERT_FALSE(draws.texts.empty()) << checker.Terminal();
    bool counted = false;
    for (const std::string &text : draws.texts)
        counted = counted || text.find(" of 3.0 GiB") != std::string::npos;
    EXPECT_TRUE(counted) << checker.Terminal();
    EXPECT_TRUE(draws.erasedAtEnd);
}

TEST(TerminalProgress, NoneWhenStderrIsNoTerminal)
{
    TempTree tree;
    tree.file("a.txt");
    FedManifest manifest(tree);
    TerminalProcess::Options options;
    options.stderrOnTerminal = false;
    TerminalProcess checker(kChecker, { tree.rootText(), manifest.path() }, options);
    feed(manifest, "<fileName>a.txt</fileName>", 400ms);
    manifest.Close();
    const ProcessResult r = checker.Finish(kPatience);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(checker.Terminal().find("checked"), std::string::npos);
}

// Rows and progress on one terminal: every draw is erased before rows follow.
TEST(TerminalProgress, SharesATerminalWithTheRows)
{
    TempTree tree;
    tree.file("a.txt");
    FedManifest manifest(tree);
    TerminalProcess checker(kChecker, { tree.rootText(), manifest.path() }, {});
    feed(manifest, "<fileName>a.txt</fileName>", 500ms);
    manifest.Close();
    const ProcessResult r = checker.Finish(kPatience);
    ASSERT_EQ(r.exitCode, 0);
    const std::string &screen = checker.Terminal();
    std::string rows;
    int drawn = 0;
    for (std::size_t at = 0; at < screen.size();) {
        if (screen[at] != '\r') {
            rows += screen[at++];
            continue;
        }
        const std::size_t end = screen.find("\x1b[K", at);
        ASSERT_NE(end, std::string::npos);
        const bool draw = end > at + 1;
        at = end + 3;
        if (draw) {
            ++drawn;
            // Nothing but the next draw or the erase may follow a draw.
            ASSERT_TRUE(at == screen.size() || screen[at] == '\r') << "rows written over the progress line";
        }
    }
    EXPECT_GE(drawn, 1);
    // Without the progress line, the terminal shows the text output exactly.
    const std::string prefix = "共检查文件数为：";
    const std::size_t summaryAt = rows.rfind(prefix);
    ASSERT_NE(summaryAt, std::string::npos) << rows;
    const int total = std::stoi(rows.substr(summaryAt + prefix.size()));
    std::string expected;
    for (int i = 0; i < total; ++i)
        expected += "OK\t\\\\a.txt\n";
    EXPECT_EQ(rows, expected + prefix + std::to_string(total) + "\n");
}

TEST(TerminalColour, ErrorInRedOnlyOnATerminalWithoutNoColor)
{
    TempTree tree;
    tree.file("a.txt");
    const std::string manifest
        = tree.file("m.xml", "<fileName>a.txt</fileName>\r\n<fileName>gone</fileName>\r\n").string();
    const auto runAt = [&](std::vector<std::string> env) {
        TerminalProcess::Options options;
        options.env = std::move(env);
        options.stderrOnTerminal = false;
        TerminalProcess checker(kChecker, { tree.rootText(), manifest }, options);
        const ProcessResult r = checker.Finish(kPatience);
        EXPECT_EQ(r.exitCode, 1);
        return checker.Terminal();
    };
    const std::string summary = "共检查文件数为：2\n其中共有1处错误，请仔细检查。\n";
    EXPECT_EQ(runAt({}), "OK\t\\\\a.txt\n\x1b[31mERROR\x1b[0m\t\\\\gone\n" + summary);
    EXPECT_EQ(runAt({ "NO_COLOR=1" }), "OK\t\\\\a.txt\nERROR\t\\\\gone\n" + summary);
}

// Ctrl-C typed at the terminal, or SIGTERM or SIGHUP sent as a service
// manager or a closed session sends them: each ends the run after a whole
// record, with the summary so far and 128 plus the signal's number.
struct InterruptCase {
    const char *name;
    int signal; // 0: Ctrl-C typed at the terminal
    int exitCode;
    const char *complaint;
    const char *language = "en"; // the checker's messages follow it; the records do not
};

void PrintTo(const InterruptCase &c, std::ostream *os)
{
    *os << c.name;
}

class TerminalInterrupt : public testing::TestWithParam<InterruptCase> { };

TEST_P(TerminalInterrupt, EndsTheRunWithTheSummarySoFar)
{
    const InterruptCase &c = GetParam();
    TempTree tree;
    tree.file("a.txt");
    FedManifest manifest(tree);
    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    options.env = { std::string("LC_ALL=") + (c.language == std::string_view("en") ? "C.UTF-8" : "zh_CN.UTF-8"),
        std::string("LANGUAGE=") + c.language };
    TerminalProcess checker(kChecker, { "--format", "json", tree.rootText(), manifest.path() }, options);
    ASSERT_NE(feedUntilShown(manifest, checker), 0) << checker.Terminal();
    // The reader is waiting on a pipe that stays open and quiet: the signal
    // must end that wait at once, not at a next line or an end that never come.
    if (c.signal == 0)
        checker.Interrupt();
    else
        checker.Signal(c.signal);
    const ProcessResult r = checker.Finish(kPatience);
    EXPECT_EQ(r.exitCode, c.exitCode) << checker.Terminal();
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(doc.at("interrupted").get<bool>());
    const std::int64_t ok = doc.at("ok");
    EXPECT_GT(ok, 0);
    EXPECT_EQ(doc.at("rows").size(), static_cast<std::size_t>(ok));
    EXPECT_EQ(doc.at("summary"), "共检查文件数为：" + std::to_string(ok));
    EXPECT_NE(checker.Terminal().find(std::string("tessarin-check: ") + c.complaint + "\n"), std::string::npos)
        << checker.Terminal();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalInterrupt,
    testing::Values(InterruptCase { "CtrlC", 0, 130, "interrupted" },
        InterruptCase { "Term", SIGTERM, 143, "interrupted by SIGTERM" },
        InterruptCase { "Hup", SIGHUP, 129, "interrupted by SIGHUP" },
        InterruptCase { "TermInChinese", SIGTERM, 143, "已被 SIGTERM 中断", "zh_CN" }),
    [](const testing::TestParamInfo<InterruptCase> &info) { return std::string(info.param.name); });

// A signal the checker was started with ignored stays ignored, as in every
// Unix program: nohup's SIGHUP, and SIGINT in a background job of a shell
// without job control. The run goes on to the manifest's end.
struct IgnoredCase {
    const char *name;
    const char *trapName; // as the shell's trap names it
    int signal;
};

void PrintTo(const IgnoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class IgnoredSignal : public testing::TestWithParam<IgnoredCase> { };

TEST_P(IgnoredSignal, StaysIgnoredThroughTheRun)
{
    const IgnoredCase &c = GetParam();
    TempTree tree;
    tree.file("a.txt");
    FedManifest manifest(tree);
    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    // The shell ignores the signal and hands that on to what it runs.
    TerminalProcess checker("/bin/sh",
        { "-c", std::string("trap '' ") + c.trapName + "; exec \"$0\" \"$@\"", kChecker, "--format", "json",
            tree.rootText(), manifest.path() },
        options);
    std::int64_t fed = feedUntilShown(manifest, checker);
    ASSERT_NE(fed, 0) << checker.Terminal();
    checker.Signal(c.signal);
    checker.WaitForTerminal("interrupted", 200ms);
    manifest.Write(lines("<fileName>a.txt</fileName>", 20));
    fed += 20;
    manifest.Close();
    const ProcessResult r = checker.Finish(kPatience);
    EXPECT_EQ(r.exitCode, 0) << checker.Terminal();
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_FALSE(doc.at("interrupted").get<bool>());
    EXPECT_EQ(doc.at("ok"), fed);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignal,
    testing::Values(IgnoredCase { "NohupHup", "HUP", SIGHUP }, IgnoredCase { "BackgroundInt", "INT", SIGINT }),
    [](const testing::TestParamInfo<IgnoredCase> &info) { return std::string(info.param.name); });

// True once the process waits in the open of a FIFO that no writer has opened.
bool waitsForWriter(pid_t pid, std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(wchan);
        std::string where;
        if (std::getline(in, where) && where == "wait_for_partner")
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A manifest or list that is a FIFO no writer has opened yet: Ctrl-C ends the
// wait in the open and the run as every interrupted run ends, with no row for
// the input (it was never unreadable) and status 130.
class InterruptedOpen : public testing::TestWithParam<bool> { };

TEST_P(InterruptedOpen, EndsAsAnyInterruptedRun)
{
    const bool list = GetParam();
    TempTree tree;
    const std::string fifo = (tree.root() / "nw.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> args = { "--format", "json", tree.rootText(), fifo };
    if (list)
        args.insert(args.begin(), "--list");
    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    TerminalProcess checker(kChecker, args, options);
    if (!waitsForWriter(checker.Pid(), kPatience))
        GTEST_SKIP() << "/proc/PID/wchan does not show the wait here";
    checker.Interrupt();
    const ProcessResult r = checker.Finish(kPatience);
    EXPECT_EQ(r.exitCode, 130) << checker.Terminal();
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(doc.at("interrupted").get<bool>());
    EXPECT_TRUE(doc.at("rows").empty()) << r.out;
    EXPECT_TRUE(doc.at("error").is_null()) << r.out;
    // The terminal echoes the ^C; stderr says no more than that the run was interrupted.
    EXPECT_EQ(checker.Terminal().substr(checker.Terminal().find("tessarin-check")), "tessarin-check: interrupted\n")
        << checker.Terminal();
}

INSTANTIATE_TEST_SUITE_P(Inputs, InterruptedOpen, testing::Bool(),
    [](const testing::TestParamInfo<bool> &info) { return info.param ? "List" : "Manifest"; });

} // namespace
} // namespace tessarin::test
