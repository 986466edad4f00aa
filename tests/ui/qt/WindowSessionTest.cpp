// A session of the window, browse included, keeps nothing: the user's home,
// configuration, cache, data and runtime folders and the tree it checks are
// exactly as they were, and no file is opened for writing.
#include "DemoTree.h"
#include "FolderSnapshot.h"
#include "RunProcess.h"
#include "TempTree.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tessarin {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempTree;
using test::WriteDemoTree;

// What another Qt program left behind: a session must neither read it back
// nor rewrite it.
const char kOtherProgramsSettings[] = "[FileDialog]\nhistory=file:///elsewhere\nlastVisited=file:///elsewhere\n";

struct SessionCase {
    const char *name;
    bool xdgFolders; // false: only HOME, so Qt and its libraries fall back to HOME/.config and the like
    bool browse; // browse for the manifest and check; otherwise start and press 关闭 only
};

void PrintTo(const SessionCase &c, std::ostream *out)
{
    *out << c.name;
}

// The user's folders and a demo tree under one temporary folder.
class Session {
public:
    Session()
    {
        m_tree.file("home/notes.txt", "mine");
        m_tree.file("home/.config/QtProject.conf", kOtherProgramsSettings);
        m_tree.file("config/QtProject.conf", kOtherProgramsSettings);
        m_tree.folder("cache");
        m_tree.folder("data");
        std::filesystem::permissions(m_tree.folder("runtime"), std::filesystem::perms::owner_all);
        WriteDemoTree(m_tree, "demo/", "清单.xml");
    }

    std::string at(const char *relative) const { return (m_tree.root() / relative).string(); }
    const std::filesystem::path &root() const { return m_tree.root(); }

    std::vector<std::string> environment(bool xdgFolders) const
    {
        // An empty value is what Qt and fontconfig take for one not set.
        const auto xdg = [&](const char *name, const char *relative) {
            return std::string(name) + '=' + (xdgFolders ? at(relative) : std::string());
        };
        return { "HOME=" + at("home"), xdg("XDG_CONFIG_HOME", "config"), xdg("XDG_CACHE_HOME", "cache"),
            xdg("XDG_DATA_HOME", "data"), "XDG_RUNTIME_DIR=" + at("runtime"), "QT_QPA_PLATFORM=offscreen" };
    }

    std::vector<std::string> arguments(bool browse) const
    {
        if (!browse)
            return {};
        return { "--root", at("demo"), "--browse", at("demo/清单.xml"), "--check" };
    }

private:
    TempTree m_tree;
};

void expectSessionRan(const ProcessResult &run, const Session &session, bool browse)
{
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    if (browse) {
        EXPECT_NE(run.out.find("browsed\t" + session.at("demo/清单.xml") + "\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("summary\t共检查文件数为：5\n"), std::string::npos) << run.out;
    }
}

class WindowSessionTest : public ::testing::TestWithParam<SessionCase> { };

TEST_P(WindowSessionTest, LeavesEveryFolderAsItWas)
{
    const Session session;
    const test::FolderSnapshot before = test::SnapshotFolder(session.root());

    const ProcessResult run = RunProcess(
        TESSARIN_WINDOW_SESSION, session.arguments(GetParam().browse), session.environment(GetParam().xdgFolders));

    expectSessionRan(run, session, GetParam().browse);
    EXPECT_EQ(test::SnapshotDifferences(before, test::SnapshotFolder(session.root())), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Sessions, WindowSessionTest,
    ::testing::Values(SessionCase { "StartAndClose", true, false }, SessionCase { "BrowseCheckAndClose", true, true },
        SessionCase { "BrowseCheckAndCloseWithHomeOnly", false, true }),
    [](const ::testing::TestParamInfo<SessionCase> &info) { return std::string(info.param.name); });

std::string findOnPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The calls in an strace -f -e trace=%file log that write: an open of any
// kind asking for write access or creation, succeeded or not, and any call
// that changed a name, a link, a mode, an owner or a time. A failed mkdir of
// a folder that exists changes nothing and is not counted (Qt makes sure of
// its runtime folder that way), nor is the null device opened for writing.
std::vector<std::string> writingCalls(const std::string &log)
{
    static const std::regex call(R"(^\d+\s+(?:<\.\.\. )?(\w+)(?:\(| resumed>))");
    static const std::regex writeAccess(R"(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE)");
    static const std::regex succeeded(R"(\)\s+= 0(\s|$))");
    static const std::set<std::string> opens { "open", "openat", "openat2", "creat" };
    static const std::set<std::string> changes { "mkdir", "mkdirat", "rename", "renameat", "renameat2", "link",
        "linkat", "symlink", "symlinkat", "unlink", "unlinkat", "rmdir", "truncate", "chmod", "fchmodat", "chown",
        "lchown", "fchownat", "utime", "utimes", "utimensat", "futimesat", "mknod", "mknodat", "setxattr", "lsetxattr",
        "removexattr", "lremovexattr" };
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call))
            continue;
        const std::string name = m[1];
        if ((opens.count(name) != 0 && std::regex_search(line, writeAccess)
                && line.find("\"/dev/null\"") == std::string::npos)
            || (changes.count(name) != 0 && std::regex_search(line, succeeded)))
            found.push_back(line);
    }
    return found;
}

TEST(WindowSessionTrace, OpensNoFileForWriting)
{
    const std::string strace = findOnPath("strace");
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed";
    if (RunProcess(strace, { "-o", "/dev/null", "true" }).exitCode != 0)
        GTEST_SKIP() << "strace cannot trace here (ptrace not permitted)";

    const Session session;
    const TempTree logFolder;
    const std::string log = (logFolder.root() / "trace").string();
    std::vector<std::string> args = { "-f", "-qq", "-e", "trace=%file", "-o", log, TESSARIN_WINDOW_SESSION };
    const std::vector<std::string> sessionArgs = session.arguments(true);
    args.insert(args.end(), sessionArgs.begin(), sessionArgs.end());
    std::vector<std::string> env = session.environment(true);
    // LeakSanitizer stops the world with ptrace, which a traced process cannot.
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");

    const ProcessResult run = RunProcess(strace, args, env);

    expectSessionRan(run, session, true);
    std::ifstream in(log);
    const std::string trace { std::istreambuf_iterator<char>(in), {} };
    // The listing of the checked folder shows that the check ran under the trace.
    ASSERT_NE(trace.find("/demo/bin\""), std::string::npos) << "the log shows no check";
    EXPECT_EQ(writingCalls(trace), std::vector<std::string>());
}

// An X server of the test's own, on the display it picks (Xvfb -displayfd),
// ended with the test.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string &xvfb)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        std::vector<std::string> args = { xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24" };
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        // The server writes its display's number once it takes connections.
        std::string number;
        pollfd wait = { ready[0], POLLIN, 0 };
        char c = 0;
        while (m_pid > 0 && ::poll(&wait, 1, 10'000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (c == '\n' && !number.empty())
            m_display = ':' + number;
    }
    ~VirtualDisplay()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Empty when the server did not start.
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct Leftover {
    pid_t pid;
    std::string command;
};

// The processes running whose environment holds entry: a session's
// descendants inherit its HOME, daemons that leave it included.
std::vector<Leftover> processesWith(const std::string &entry)
{
    std::vector<Leftover> found;
    std::error_code error;
    for (const auto &process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::ifstream environment(process.path() / "environ", std::ios::binary);
        bool holds = false;
        for (std::string variable; !holds && std::getline(environment, variable, '\0');)
            holds = variable == entry;
        if (!holds)
            continue;
        std::ifstream cmdline(process.path() / "cmdline", std::ios::binary);
        std::string command { std::istreambuf_iterator<char>(cmdline), {} };
        std::replace(command.begin(), command.end(), '\0', ' ');
        found.push_back({ static_cast<pid_t>(std::stol(name)), command });
    }
    return found;
}

// On a real X display with no session bus named (a bare X session, xvfb-run,
// ssh -X), Qt's D-Bus library would start dbus-launch and a dbus-daemon of
// its own, which write below HOME and outlive the window. The session starts
// no process that stays and leaves every folder as it was.
TEST(WindowSessionOnX, StartsNoSessionBus)
{
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const VirtualDisplay x(xvfb);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";

    const Session session;
    std::vector<std::string> env = session.environment(true);
    std::replace(env.begin(), env.end(), std::string("QT_QPA_PLATFORM=offscreen"), std::string("QT_QPA_PLATFORM=xcb"));
    // Empty: not set.
    env.insert(env.end(),
        { "DISPLAY=" + x.display(),
            "WAYLAND_DISPLAY=", "XAUTHORITY=", "DBUS_SESSION_BUS_ADDRESS=", "AT_SPI_BUS_ADDRESS=" });
    const test::FolderSnapshot before = test::SnapshotFolder(session.root());

    const ProcessResult run = RunProcess(TESSARIN_WINDOW_SESSION, session.arguments(true), env);

    const std::vector<Leftover> left = processesWith("HOME=" + session.at("home"));
    for (const Leftover &process : left) {
        ADD_FAILURE() << "left running: " << process.pid << ' ' << process.command;
        ::kill(process.pid, SIGKILL);
    }
    expectSessionRan(run, session, true);
    EXPECT_EQ(test::SnapshotDifferences(before, test::SnapshotFolder(session.root())), std::vector<std::string>());
}

} // namespace
} // namespace tessarin
