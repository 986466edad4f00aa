// tessarin-check.exe at a console: characters through the console's wide
// interface, colour and the progress line where the console takes escape
// sequences, Ctrl-C and Ctrl-Break ending the run with its summary.
#include "Checker.h"
#include "ConsoleSession.h"
#include "RunProcess.h"
#include "TempTree.h"
#include "TestPlatform.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tessarin::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;

TEST(WindowsConsole, ChineseRowsReadRightAndErrorIsRed)
{
    TempTree tree;
    tree.file("中文/数据.dat");
    const std::string manifest = PathText(tree.file("m.xml",
        ProgramText("<fileName>中文\\数据.dat</fileName>\r\n"
                    "<fileName>中文\\缺少.dll</fileName>\r\n")));
    ConsoleSession console(kChecker, { tree.rootText(), manifest }, {});
    EXPECT_EQ(console.Finish(kPatience), 1) << console.Screen();
    // The pseudo console hands its screen back in UTF-8, whatever the code
    // page: the characters arrived as characters.
    const std::string &screen = console.Screen();
    EXPECT_NE(screen.find("\\\\中文\\数据.dat"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\\\\中文\\缺少.dll"), std::string::npos) << screen;
    EXPECT_NE(screen.find("共检查文件数为：2"), std::string::npos) << screen;
    EXPECT_NE(screen.find("其中共有1处错误，请仔细检查。"), std::string::npos) << screen;
    EXPECT_NE(screen.find("31m"), std::string::npos) << "ERROR not red: " << screen;
}

// A name the ANSI code page cannot spell reaches a pipe as "<U+2603>"; on a
// console the character itself shows.
TEST(WindowsConsole, NamesTheCodePageCannotSpellShowAsThemselves)
{
    TempTree tree;
    tree.file("bin/a.dll");
    ASSERT_TRUE(std::ofstream(tree.root() / L"bin" / L"\u2603.dll").good());
    const std::string manifest = PathText(tree.file("m.xml",
        "<FolerName name='bin' count='1'>\r\n"
        "<fileName>a.dll</fileName>\r\n"
        "</folerName>\r\n"));
    ConsoleSession console(kChecker, { tree.rootText(), manifest }, {});
    EXPECT_EQ(console.Finish(kPatience), 1) << console.Screen();
    const std::string &screen = console.Screen();
    EXPECT_NE(screen.find("not listed in the manifest: \u2603.dll"), std::string::npos) << screen;
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

enum class Stop { CtrlC, CtrlBreak };

void PrintTo(Stop stop, std::ostream *out)
{
    *out << (stop == Stop::CtrlC ? "Ctrl-C" : "Ctrl-Break");
}

class WindowsInterrupt : public testing::TestWithParam<Stop> { };

// Rows to a file, the progress line on the console: the run is stopped while
// the line shows, and ends as SIGINT ends it on Linux.
TEST_P(WindowsInterrupt, EndsTheRunWithTheSummarySoFar)
{
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine's pseudo consoles deliver no Ctrl-C and its GenerateConsoleCtrlEvent no Ctrl-Break; "
                        "ctrl_c_at_terminal.py types Ctrl-C at Wine's terminal console instead";
    TempTree tree;
    tree.file("a.txt");
    std::string lines;
    for (int i = 0; i < 400000; ++i)
        lines += "<fileName>a.txt</fileName>\r\n";
    const std::string manifest = PathText(tree.file("m.xml", lines));
    const std::filesystem::path rows = tree.root() / "rows.json";
    ConsoleSession::Options options;
    options.stdoutFile = PathText(rows);
    ConsoleSession console(kChecker, { "--format", "json", tree.rootText(), manifest }, options);
    ASSERT_TRUE(console.WaitForScreen(" checked, 0 errors: ", kPatience)) << console.Screen();
    if (GetParam() == Stop::CtrlC)
        console.TypeCtrlC();
    else
        console.SendCtrlBreak();
    EXPECT_EQ(console.Finish(kPatience), 130) << console.Screen();
    EXPECT_NE(console.Screen().find("tessarin-check: interrupted"), std::string::npos) << console.Screen();

    const std::string json = readFile(rows);
    EXPECT_NE(json.find(",\"interrupted\":true,\"error\":null}\n"), std::string::npos) << json.substr(0, 200);
    const std::size_t at = json.find("\"ok\":");
    ASSERT_NE(at, std::string::npos);
    const long ok = std::stol(json.substr(at + 5));
    EXPECT_GT(ok, 0);
    EXPECT_LT(ok, 400000);
    EXPECT_NE(json.find("\"summary\":\"共检查文件数为：" + std::to_string(ok) + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowsInterrupt, testing::Values(Stop::CtrlC, Stop::CtrlBreak),
    [](const testing::TestParamInfo<Stop> &info) {
        return std::string(info.param == Stop::CtrlC ? "CtrlC" : "CtrlBreak");
    });

} // namespace
} // namespace tessarin::test
