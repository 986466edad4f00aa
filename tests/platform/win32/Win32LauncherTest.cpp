// Starting a real program with CreateProcessW: paths with spaces and Chinese,
// quoted or not, the arguments as written, a normal window, and the errors of
// a program that cannot be started.
#include "LaunchError.h"
#include "LocaleEncoding.h"
#include "Platform.h"
#include "TempTree.h"
#include "WindowsApi.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace tessarin::test {
namespace {

struct LaunchCase {
    const char *name;
    // The command's program, in UTF-8, below the tree's root ("" for the probe
    // named without a folder); the quotes are added when asked for.
    std::string program;
    bool quoted;
    std::string arguments; // as written after the program
    std::vector<std::string> received; // what the started program reads
};

void PrintTo(const LaunchCase &c, std::ostream *out)
{
    *out << c.name;
}

class Win32LauncherTest : public testing::TestWithParam<LaunchCase> {
protected:
    void SetUp() override
    {
        if (GetACP() != 936)
            GTEST_SKIP() << "ANSI code page " << GetACP() << ", not 936: run with LANG=zh_CN.UTF-8 under Wine";
        probe = AnsiToWideText(ExecutableFolder() + "\\launch_probe.exe");
        tree.folder("程序 文件");
        ASSERT_TRUE(CopyFileW(probe.c_str(), (tree.root() / L"程序 文件" / L"查看 器.exe").c_str(), FALSE))
            << GetLastError();
        tree.folder("程序 文件/查看 器.d"); // a folder named like the program, which is no program
    }

    static std::wstring AnsiToWideText(const std::string &ansi)
    {
        std::wstring wide(ansi.size() + 1, L'\0');
        wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
            CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), static_cast<int>(wide.size()))));
        return wide;
    }

    // The started program's report, once it has written it.
    std::vector<std::string> waitForReport(const std::filesystem::path &report)
    {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(report);
            if (in) {
                std::vector<std::string> lines;
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    TempTree tree;
    std::wstring probe;
};

TEST_P(Win32LauncherTest, StartsWithArgumentsInANormalWindow)
{
    const LaunchCase &c = GetParam();
    const std::string program = c.program.empty() ? "launch_probe" : tree.rootText() + "\\" + Utf8ToLocale(c.program);
    const std::filesystem::path report = tree.root() / L"report.txt";
    const std::string command = (c.quoted ? "\"" + program + "\"" : program) + " \"" + tree.rootText()
        + "\\report.txt\"" + Utf8ToLocale(c.arguments);
    MakeProgramLauncher()->Launch(command);
    const std::vector<std::string> lines = waitForReport(report);
    ASSERT_FALSE(lines.empty()) << "the program did not start";
    std::vector<std::string> arguments;
    for (const std::string &line : lines) {
        if (line.rfind("arg:", 0) == 0)
            arguments.push_back(line.substr(4));
    }
    EXPECT_EQ(arguments, c.received);
    EXPECT_EQ(lines.back(), "show:" + std::to_string(SW_SHOWNORMAL) + " " + std::to_string(SW_SHOWNORMAL));
    if (!c.program.empty()) {
        EXPECT_NE(lines.front().find("查看 器.exe"), std::string::npos) << lines.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Win32LauncherTest,
    testing::Values(
        LaunchCase { "UnquotedWithSpacesAndChinese", "程序 文件\\查看 器.exe", false, " /s 参数", { "/s", "参数" } },
        LaunchCase { "Quoted", "程序 文件\\查看 器.exe", true, " \"two words\" x", { "two words", "x" } },
        LaunchCase { "WithoutExtension", "程序 文件\\查看 器", false, "", {} },
        LaunchCase { "ForwardSlashes", "程序 文件/查看 器.exe", false, " a", { "a" } },
        LaunchCase { "NamedWithoutFolder", "", false, " b", { "b" } }),
    [](const testing::TestParamInfo<LaunchCase> &info) { return std::string(info.param.name); });

// A program in a deep folder finds that folder, its path longer than the
// first buffer the platform asks it into. (Neither Windows, without its long
// paths enabled, nor Wine starts one past MAX_PATH.)
TEST_F(Win32LauncherTest, ProgramInADeepFolderFindsItsFolder)
{
    std::string deep;
    for (char c = 'a'; c < 'd'; ++c)
        deep += "\\" + std::string(40, c) + " 程序";
    const std::string folder = tree.rootText() + Utf8ToLocale(deep);
    ASSERT_GT(folder.size(), 150u);
    ASSERT_LT(folder.size(), 240u);
    tree.folder(deep.substr(1));
    ASSERT_TRUE(CopyFileW(probe.c_str(), (AnsiToWideText(folder) + L"\\viewer.exe").c_str(), FALSE)) << GetLastError();
    MakeProgramLauncher()->Launch("\"" + folder + "\\viewer.exe\" \"" + tree.rootText() + "\\report.txt\" x");
    const std::vector<std::string> lines = waitForReport(tree.root() / L"report.txt");
    ASSERT_GE(lines.size(), 3u) << "the program did not start";
    EXPECT_EQ(lines[1], "folder:" + LocaleToUtf8(folder));
    EXPECT_EQ(lines[2], "arg:x");
}

TEST(Win32Launcher, ProgramThatCannotStartThrows)
{
    TempTree tree;
    tree.folder("程序 文件/查看 器.exe");
    tree.file("程序 文件/说明.txt", "not a program");
    const std::string folder = tree.rootText() + "\\" + Utf8ToLocale("程序 文件");
    const std::vector<std::string> commands = {
        "",
        "  ",
        folder + "\\none.exe",
        "\"" + folder + "\\none.exe\" /s",
        folder + Utf8ToLocale("\\查看 器.exe"), // a folder
        folder + Utf8ToLocale("\\说明.txt"), // no program
        "tessarin-no-such-program",
    };
    const std::unique_ptr<ProgramLauncher> launcher = MakeProgramLauncher();
    for (const std::string &command : commands)
        EXPECT_THROW(launcher->Launch(command), LaunchError) << LocaleToUtf8(command);
}

} // namespace
} // namespace tessarin::test
