// Where --generate writes: a manifest is whole or absent. On standard output
// the ending signals wait until its last byte is out; with --output the file
// is put in place whole or the target is left as it was.
#include "RunProcess.h"
#include "TempTree.h"
#include "TerminalProcess.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace tessarin::test {
namespace {

using namespace std::chrono_literals;

const std::string kChecker = TESSARIN_CHECK_PATH;
constexpr auto kPatience = 20s;

std::string contentOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in a folder, so a test sees any temporary file left behind.
std::vector<std::string> namesIn(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A tree whose manifest is far larger than a pipe holds (64 KiB).
void fillLarge(const TempTree &tree)
{
    for (int i = 0; i < 3000; ++i)
        tree.file("data/file-with-a-name-long-enough-to-fill-lines-" + std::to_string(i) + ".dat");
}

std::string readLine(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(GeneratorOutput, WritesTheManifestWholeInPlace)
{
    TempTree tree;
    tree.file("a.dll");
    tree.file("bin/中文.exe");
    TempTree out;
    const auto printed = RunProcess(kChecker, { "--generate", tree.rootText() });
    ASSERT_EQ(printed.exitCode, 0) << printed.err;

    const std::filesystem::path target = out.root() / "m.xml";
    const std::vector<std::vector<std::string>> spellings = {
        { "--generate", "--output", target.string(), tree.rootText() },
        { "--generate", tree.rootText(), "-o", target.string() },
        { "--output=" + target.string(), "--generate", tree.rootText() },
    };
    for (const auto &args : spellings) {
        std::filesystem::remove(target);
        const auto r = RunProcess(kChecker, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(contentOf(target), printed.out);
        EXPECT_EQ(namesIn(out.root()), std::vector<std::string> { "m.xml" });
    }
    // The mode a shell's redirection gives a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat made { };
    ASSERT_EQ(::stat(target.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0666 & ~mask);

    // An old manifest is replaced, and keeps its mode.
    std::filesystem::remove(target);
    out.file("m.xml", "old", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto again = RunProcess(kChecker, { "--generate", "-o", target.string(), tree.rootText() });
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(contentOf(target), printed.out);
    ASSERT_EQ(::stat(target.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0600u);
    EXPECT_EQ(RunProcess(kChecker, { tree.rootText(), target.string() }).exitCode, 0);
}

// A manifest that cannot be written whole is not written at all: the target
// stays as it was and no temporary file is left.
struct RefusedCase {
    const char *name;
    const char *target; // below the output folder
    const char *limit; // a file size limit for the shell to set, in 512-byte blocks, or nullptr
    const char *reason;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class GeneratorOutputRefused : public testing::TestWithParam<RefusedCase> { };

TEST_P(GeneratorOutputRefused, LeavesTheTargetAsItWas)
{
    const RefusedCase &c = GetParam();
    TempTree tree;
    fillLarge(tree);
    TempTree out;
    out.file("m.xml", "old manifest");
    out.folder("folder");
    const std::vector<std::string> before = namesIn(out.root());
    const std::string target = (out.root() / c.target).string();
    const ProcessResult r = c.limit == nullptr
        ? RunProcess(kChecker, { "--generate", "-o", target, tree.rootText() })
        // The shell lowers the limit and ignores SIGXFSZ, so the write fails with EFBIG part way.
        : RunProcess("/bin/sh",
            { "-c", std::string("ulimit -f ") + c.limit + "; trap '' XFSZ; exec \"$0\" \"$@\"", kChecker, "--generate",
                "-o", target, tree.rootText() });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessarin-check: " + target + ": " + c.reason + "; no manifest written\n");
    EXPECT_EQ(namesIn(out.root()), before);
    EXPECT_EQ(contentOf(out.root() / "m.xml"), "old manifest");
}

INSTANTIATE_TEST_SUITE_P(Targets, GeneratorOutputRefused,
    testing::Values(RefusedCase { "MissingFolder", "none/m.xml", nullptr, "No such file or directory" },
        RefusedCase { "Folder", "folder", nullptr, "Is a directory" },
        RefusedCase { "FileTooLarge", "m.xml", "4", "File too large" }),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST(GeneratorOutput, OnlyWithGenerate)
{
    TempTree tree;
    tree.file("a");
    const std::string manifest = tree.file("m.xml", "<fileName>a</fileName>\r\n").string();
    const auto r = RunProcess(kChecker, { "-o", (tree.root() / "out").string(), tree.rootText(), manifest });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("tessarin-check: --output applies only to --generate", 0), 0u) << r.err;
    EXPECT_FALSE(std::filesystem::exists(tree.root() / "out"));
    EXPECT_EQ(RunProcess(kChecker, { "--generate", tree.rootText(), "--output" }).exitCode, 2);
    EXPECT_EQ(RunProcess(kChecker, { "--generate", tree.rootText(), "--output=" }).exitCode, 2);
}

// SIGTERM while the manifest goes to a pipe nobody reads yet: once the reader
// reads on, it gets the whole manifest, and only then does the signal end the
// program. A cut manifest would check clean: the format has no end marker.
TEST(GeneratorOutput, StandardOutputIsWholeThoughASignalComes)
{
    TempTree tree;
    fillLarge(tree);
    const auto whole = RunProcess(kChecker, { "--generate", tree.rootText() });
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_GT(whole.out.size(), 3u * 65536);

    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    TerminalProcess generator(kChecker, { "--generate", tree.rootText() }, options);
    // The pipe is full and the program waits to write the rest.
    const std::string wchan = "/proc/" + std::to_string(generator.Pid()) + "/wchan";
    if (!waitFor([&] { return readLine(wchan).find("pipe") != std::string::npos; }, kPatience))
        GTEST_SKIP() << "/proc/PID/wchan does not show the wait here";
    generator.Signal(SIGTERM);
    std::this_thread::sleep_for(50ms);
    const ProcessResult r = generator.Finish(kPatience);
    EXPECT_EQ(r.exitCode, 128 + SIGTERM);
    EXPECT_EQ(r.out.size(), whole.out.size());
    EXPECT_TRUE(r.out == whole.out);
}

// SIGTERM while --output writes (each write held up by strace, as a slow disk
// would): the temporary file is removed and the old manifest stays.
TEST(GeneratorOutput, InterruptWhileWritingLeavesTheTargetAsItWas)
{
    if (RunProcess("/bin/sh", { "-c", "strace -qq -o /dev/null true" }).exitCode != 0)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    TempTree tree;
    fillLarge(tree);
    TempTree out;
    const std::filesystem::path target = out.root() / "m.xml";
    out.file("m.xml", "old manifest");
    TerminalProcess::Options options;
    options.stdoutOnTerminal = false;
    TerminalProcess traced("/usr/bin/strace",
        { "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=write", "-e",
            "inject=write:delay_exit=300ms", kChecker, "--generate", "-o", target.string(), tree.rootText() },
        options);
    // The checker is strace's child; its first write is in the temporary file.
    const std::string children
        = "/proc/" + std::to_string(traced.Pid()) + "/task/" + std::to_string(traced.Pid()) + "/children";
    std::string checker;
    ASSERT_TRUE(waitFor(
        [&] {
            checker = readLine(children);
            if (checker.empty())
                return false;
            for (const std::string &name : namesIn(out.root())) {
                if (name != "m.xml" && std::filesystem::file_size(out.root() / name) > 0)
                    return true;
            }
            return false;
        },
        kPatience));
    ASSERT_EQ(::kill(std::stoi(checker), SIGTERM), 0);
    const ProcessResult r = traced.Finish(kPatience);
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << traced.Terminal();
    EXPECT_NE(traced.Terminal().find("tessarin-check: interrupted by SIGTERM; no manifest written"), std::string::npos)
        << traced.Terminal();
    EXPECT_EQ(namesIn(out.root()), std::vector<std::string> { "m.xml" });
    EXPECT_EQ(contentOf(target), "old manifest");
}

} // namespace
} // namespace tessarin::test
