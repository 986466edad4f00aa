// Taking a command apart without a shell, and starting real programs with it:
// detached, in their own session, with nothing left to reap.
#include "CommandParts.h"
#include "LaunchError.h"
#include "PosixProgramLauncher.h"
#include "TempTree.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

// Checks SplitCommandLine on a table of command texts, then starts real shell scripts through
// PosixProgramLauncher and reads what they report about themselves. A script writes its findings
// beside itself under a temporary name and renames the file once it is complete, and the test
// polls for that file because it has no child to wait for. Launches that must fail share the same
// fixture and compare the errno value and the command carried by LaunchError. After launches that
// work and launches that fail, the test process must have no child left.
struct SplitCase {
    const char *name;
    std::string command;
    std::set<std::string> programs; // what namesProgram accepts
    std::string program;
    std::vector<std::string> arguments;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase; without it a failing case would be printed as raw bytes.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

// An empty set accepts no candidate, so an unquoted program ends at the first blank: "/opt/my
// tools/x" gives "/opt/my" and the argument "tools/x". A quoted program is taken whole without
// being accepted. A backslash before a quote stays as text and the quote still opens a quoted
// part, which is how a\"b c" becomes a\b c.
const SplitCase kSplitCases[] = {
    { "ProgramAlone", "/usr/bin/hardinfo", {}, "/usr/bin/hardinfo", {} },
    { "BlanksAround", " \t/usr/bin/hardinfo  -r\t--x  ", {}, "/usr/bin/hardinfo", { "-r", "--x" } },
    { "QuotedProgram", "\"C:\\Program Files\\MSInfo\\msinfo32.exe\" /report x", {},
        "C:\\Program Files\\MSInfo\\msinfo32.exe", { "/report", "x" } },
    { "UnclosedQuote", "\"C:\\Program Files\\x", {}, "C:\\Program Files\\x", {} },
    { "UnquotedProgramWithSpaces", "C:\\Program Files\\Common Files\\MSINFO32.EXE",
        { "C:\\Program Files\\Common Files\\MSINFO32.EXE" }, "C:\\Program Files\\Common Files\\MSINFO32.EXE", {} },
    { "UnquotedProgramWithSpacesAndArguments", "/opt/my tools\\MSINFO32.EXE /s", { "/opt/my tools\\MSINFO32.EXE" },
        "/opt/my tools\\MSINFO32.EXE", { "/s" } },
    { "LongestProgramWins", "/opt/a b c", { "/opt/a", "/opt/a b" }, "/opt/a b", { "c" } },
    { "NoProgramFileTakesFirstWord", "/opt/my tools/x", {}, "/opt/my", { "tools/x" } },
    { "QuotedArguments", "viewer \"two words\" \"\" end", {}, "viewer", { "two words", "", "end" } },
    { "QuotesInsideAWord", "viewer a\"b c\"d", {}, "viewer", { "ab cd" } },
    { "BackslashIsNoEscape", "viewer C:\\dir\\ a\\\"b c\"", {}, "viewer", { "C:\\dir\\", "a\\b c" } },
    { "ShellCharactersAreText", "viewer $HOME;ls|wc *", {}, "viewer", { "$HOME;ls|wc", "*" } },
    { "WideCharacters", "/opt/工具 箱/查看器 参数", { "/opt/工具 箱/查看器" }, "/opt/工具 箱/查看器", { "参数" } },
    { "Empty", "", {}, "", {} },
    { "Blank", " \t ", {}, "", {} },
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> { };

TEST_P(SplitCommandLineTest, Splits)
{
    const SplitCase &c = GetParam();
    // Candidates are compared as whole strings with the set, so the result does not depend on the
    // files of the machine. For "/opt/a b c" both "/opt/a" and "/opt/a b" are accepted, and the
    // longer one must win.
    const CommandParts parts
        = SplitCommandLine(c.command, [&](const std::string &candidate) { return c.programs.count(candidate) > 0; });
    EXPECT_EQ(parts.program, c.program);
    EXPECT_EQ(parts.arguments, c.arguments);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which a
// new row has to respect.
INSTANTIATE_TEST_SUITE_P(Commands, SplitCommandLineTest, ::testing::ValuesIn(kSplitCases),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return info.param.name; });

// A program that writes its session, its parent and its arguments beside itself.
const char kReporter[] = "#!/bin/sh\n"
                         "out=\"$(dirname \"$0\")/launched\"\n"
                         "{\n"
                         "  cut -d' ' -f6 /proc/$$/stat\n"
                         "  cut -d' ' -f4 /proc/$$/stat\n"
                         "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                         "} > \"$out.tmp\"\n"
                         "mv \"$out.tmp\" \"$out\"\n";

// The file's existence is enough to read it, since the scripts rename it into place when it is
// finished. The wait is at most 2000 steps of 10 ms, about 20 seconds plus overhead. After that
// the stream fails to open and the result is empty, so callers check the size before they index.
std::vector<std::string> waitForReport(const fs::path &file)
{
    // Bounded so that a launch that never ran fails instead of hanging.
    for (int i = 0; i < 2000 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool noChildLeft()
{
    // With WNOHANG, a child still running gives 0 and a finished one gives its pid; just the case
    // of no children at all gives -1 with ECHILD. Any other child of the test process would make
    // this false too.
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class PosixProgramLauncherTest : public ::testing::Test {
protected:
    test::TempTree scratch;
    posix::PosixProgramLauncher launcher;
};

TEST_F(PosixProgramLauncherTest, StartsDetachedWithArgumentsAsText)
{
    // The script must be executable to be started, hence the permissions. Its own name holds no
    // blank because the reporter cuts /proc stat at blanks, and the program name stands there
    // before the two fields it reads.
    const fs::path program = scratch.file("tools dir/viewer", kReporter, fs::perms::owner_all);
    // Unquoted, with a space in its folder and "\" before its name, as the second lookup builds it.
    const std::string command = (scratch.root() / "tools dir").string() + "\\viewer first \"two words\" '$HOME;x' *";

    launcher.Launch(command);

    // Asked straight after Launch returns, when the script may still be running, so any helper
    // process must already have been reaped by then.
    EXPECT_TRUE(noChildLeft()) << "a child is left to reap";
    const std::vector<std::string> report = waitForReport(program.parent_path() / "launched");
    // Session, parent and four arguments make six lines.
    ASSERT_EQ(report.size(), 6u);
    EXPECT_NE(std::stol(report[0]), static_cast<long>(::getsid(0))) << "runs in our session";
    EXPECT_NE(std::stol(report[1]), static_cast<long>(::getpid())) << "is our child";
    // Single quotes do not group or vanish here, $HOME is not expanded and * matches no files, so
    // each arrives as typed.
    EXPECT_EQ(std::vector<std::string>(report.begin() + 2, report.end()),
        (std::vector<std::string> { "first", "two words", "'$HOME;x'", "*" }));
}

TEST_F(PosixProgramLauncherTest, FindsABareNameOnThePath)
{
    const fs::path program = scratch.file("bin/tessarin-test-viewer", kReporter, fs::perms::owner_all);
    const char *saved = std::getenv("PATH");
    // Copied into a string because the setenv below may invalidate the pointer from getenv. The
    // old folders stay on the new PATH since the script itself needs dirname, cut and mv.
    const std::string oldPath = saved != nullptr ? saved : "";
    ::setenv("PATH", ((scratch.root() / "bin").string() + ":" + oldPath).c_str(), 1);

    // A throw is caught by the macro, so PATH is put back before the test goes on.
    EXPECT_NO_THROW(launcher.Launch("tessarin-test-viewer --summary"));
    ::setenv("PATH", oldPath.c_str(), 1);

    const std::vector<std::string> report = waitForReport(program.parent_path() / "launched");
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[2], "--summary");
}

// A program that writes where each of its descriptors leads, one a line.
const char kDescriptorLister[] = "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/descriptors\"\n"
                                 "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n";

// Descriptors the caller holds without close-on-exec, a file and both ends of
// a pipe, never reach the started program; the three standard ones do.
TEST_F(PosixProgramLauncherTest, PassesOnNoStrayDescriptors)
{
    const fs::path program = scratch.file("viewer", kDescriptorLister, fs::perms::owner_all);
    const fs::path strayFile = scratch.file("stray.txt", "x");
    // Opened without O_CLOEXEC, so by default it would survive exec in a started program; the same
    // holds for the pipe and the duplicate below.
    const int file = ::open(strayFile.c_str(), O_RDONLY);
    int pipe[2] = { -1, -1 };
    ASSERT_GE(file, 0);
    ASSERT_EQ(::pipe(pipe), 0);
    struct stat pipeStat { };
    // Linux shows a pipe descriptor as pipe:[inode], and both ends share one inode, so one fstat
    // covers the pair.
    ASSERT_EQ(::fstat(pipe[0], &pipeStat), 0);
    // One far above the exec-error pipe the launcher opens, so both sides of it count.
    const int high = ::fcntl(file, F_DUPFD, 200);
    ASSERT_GE(high, 200);

    launcher.Launch(program.string());
    // The strays are closed after the launch, never before it, or there would be nothing to pass
    // on.
    const std::vector<std::string> targets = waitForReport(program.parent_path() / "descriptors");
    for (const int fd : { file, pipe[0], pipe[1], high })
        ::close(fd);

    ASSERT_FALSE(targets.empty()) << "no report from the started program";
    const std::string pipeName = "pipe:[" + std::to_string(pipeStat.st_ino) + "]";
    // Targets are compared instead of descriptor numbers, which the started program may reuse. The
    // duplicate leads to the same file as the original, so one comparison catches both.
    for (const std::string &target : targets) {
        EXPECT_NE(target, strayFile.string());
        EXPECT_NE(target, pipeName);
    }
    // 0, 1, 2, the output file and whatever the shell keeps for its script.
    EXPECT_GE(targets.size(), 4u);
}

struct FailureCase {
    const char *name;
    std::string command; // "@" stands for the scratch folder
    int errorNumber;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// The NUL case gives its length, 9, because a string built from the bare literal would stop at the
// NUL and become "@/plain".
const FailureCase kFailures[] = {
    { "Empty", "", ENOENT },
    { "Blank", "   ", ENOENT },
    { "MissingFile", "@/missing/viewer --x", ENOENT },
    { "NotExecutable", "@/plain", EACCES },
    { "Folder", "@/folder", EACCES },
    { "BareNameNotOnPath", "tessarin-no-such-viewer", ENOENT },
    { "NulInside", std::string("@/plain\0x", 9), EINVAL },
};

class PosixProgramLauncherFailure : public PosixProgramLauncherTest,
                                    public ::testing::WithParamInterface<FailureCase> { };

TEST_P(PosixProgramLauncherFailure, RaisesLaunchError)
{
    scratch.file("plain", "#!/bin/sh\n");
    scratch.folder("folder");
    std::string command = GetParam().command;
    // Replacing by position and length keeps a NUL further on in the command intact.
    if (const std::size_t at = command.find('@'); at != std::string::npos)
        command.replace(at, 1, scratch.root().string());

    try {
        launcher.Launch(command);
        // Reached just when Launch returns without throwing, which would otherwise let the case
        // pass unnoticed.
        ADD_FAILURE() << "no error raised";
    } catch (const LaunchError &error) {
        EXPECT_EQ(error.errorNumber(), GetParam().errorNumber) << error.what();
        EXPECT_EQ(error.command(), command);
    }
    EXPECT_TRUE(noChildLeft()) << "a child is left to reap";
}

INSTANTIATE_TEST_SUITE_P(Commands, PosixProgramLauncherFailure, ::testing::ValuesIn(kFailures),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

} // namespace
} // namespace tessarin
