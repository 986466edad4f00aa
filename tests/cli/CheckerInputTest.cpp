// What the checker opens: a manifest or list named by a device is turned away
// on its kind, never opened (POSIX: strace shows the open calls).
#include "RunProcess.h"
#include "TempTree.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;

// strace's path on PATH, when it is installed and may trace here (a container
// can forbid ptrace); empty otherwise.
std::string usableStrace()
{
    const char *pathVariable = std::getenv("PATH");
    std::istringstream folders(pathVariable != nullptr ? pathVariable : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/strace";
        if (::access(candidate.c_str(), X_OK) == 0)
            return RunProcess(candidate, { "-o", "/dev/null", "true" }).exitCode == 0 ? candidate : std::string();
    }
    return {};
}

struct OpenCase {
    std::string path;
    bool asList;
    bool opened; // a manifest or list the checker must open and read
};

// A device named as the manifest or list is turned away on its kind alone:
// opening one can have effects (a tape rewinds on close). The strace log of the
// open calls shows whether the checker ever opened the path.
TEST(CheckerInput, OpensOnlyFilesAndPipes)
{
    const std::string strace = usableStrace();
    if (strace.empty())
        GTEST_SKIP() << "strace is missing or cannot trace here";
    TempTree tree;
    tree.file("a.txt");
    tree.folder("folder");
    const std::string manifest = tree.file("m.xml", "<fileName>a.txt</fileName>\n").string();
    const std::string list = tree.file("l.txt", "a.txt\n").string();
    const std::string folder = (tree.root() / "folder").string();
    const std::vector<OpenCase> cases = {
        { "/dev/zero", false, false },
        { "/dev/zero", true, false },
        { "/dev/null", false, false },
        { "/dev/null", true, false },
        { folder, false, false },
        { folder, true, false },
        { manifest, false, true },
        { list, true, true },
    };
    TempTree logs;
    const std::string log = (logs.root() / "trace").string();
    for (const OpenCase &c : cases) {
        std::vector<std::string> args = { "-f", "-o", log, "-e", "trace=open,openat,openat2",
            // LeakSanitizer cannot run under a tracer.
            "-E", "ASAN_OPTIONS=detect_leaks=0", kChecker };
        if (c.asList)
            args.emplace_back("--list");
        args.push_back(tree.rootText());
        args.push_back(c.path);
        const auto r = RunProcess(strace, args);
        const std::string what = c.path + (c.asList ? " as a list" : " as a manifest");
        std::stringstream trace;
        trace << std::ifstream(log).rdbuf();
        EXPECT_EQ(trace.str().find('"' + c.path + '"') != std::string::npos, c.opened) << what << "\n" << trace.str();
        if (c.opened) {
            EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.err;
        } else if (c.asList) {
            EXPECT_EQ(r.exitCode, 2) << what;
            EXPECT_EQ(r.err.rfind("tessarin-check: cannot read the list: " + c.path + ": ", 0), 0u) << what << r.err;
        } else {
            EXPECT_EQ(r.exitCode, 1) << what;
            EXPECT_EQ(r.out.rfind("ERROR\t" + c.path + "(无法读取)\n", 0), 0u) << what << r.out;
        }
    }
}

} // namespace
} // namespace tessarin::test
