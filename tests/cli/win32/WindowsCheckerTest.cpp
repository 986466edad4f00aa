// tessarin-check.exe as a script or a build runs it: output on pipes, in the
// ANSI code page for text and UTF-8 for the machine-readable formats, the
// same rows, summary and exit status as on Linux.
#include "Checker.h"
#include "WinProcess.h"
#include "WinText.h"
#include "WinTree.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tessarin::test {
namespace {

bool IsUtf8(const std::string &text)
{
    return text.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                                 static_cast<int>(text.size()), nullptr, 0) > 0;
}

// A tree with Chinese names and a GBK manifest of it with one file missing.
class WindowsChecker : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::GetACP(), 936u) << "the tests expect the ANSI code page 936 (LANG=zh_CN.UTF-8 under Wine)";
        tree.file("bin/demo.exe");
        tree.file("bin/demo.cfg");
        tree.file("中文/数据.dat");
        manifest = manifests.file("清单.xml", Ansi("<?xml version='1.0'?>\r\n"
                                                  "<FolerName name='bin' count='2'>\r\n"
                                                  "<fileName>demo.exe</fileName>\r\n"
                                                  "</folerName>\r\n"
                                                  "<FolerName name='中文' count='1'>\r\n"
                                                  "<fileName>数据.dat</fileName>\r\n"
                                                  "<fileName>缺少.dll</fileName>\r\n"
                                                  "</folerName>\r\n"));
    }
    ProcessResult run(std::vector<std::string> args)
    {
        args.push_back(tree.rootText());
        args.push_back(manifest);
        return RunProcess(CheckerPath(), args);
    }

    WinTree tree;
    WinTree manifests;
    std::string manifest;
    const std::string summary = "共检查文件数为：5\n其中共有1处错误，请仔细检查。";
};

TEST_F(WindowsChecker, TextRowsAreInTheAnsiCodePage)
{
    const ProcessResult r = run({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Ansi("OK\t\\bin(文件个数)\n"
                          "OK\t\\bin\\demo.exe\n"
                          "OK\t\\中文(文件个数)\n"
                          "OK\t\\中文\\数据.dat\n"
                          "ERROR\t\\中文\\缺少.dll\n" +
                          summary + "\n"));
    // No progress line and no colour on pipes.
    EXPECT_EQ(r.err, "");
}

TEST_F(WindowsChecker, JsonIsUtf8)
{
    const ProcessResult r = run({"--format", "json"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(IsUtf8(r.out));
    EXPECT_EQ(r.out, "{\"root\":" + JsonQuoted(tree.rootText()) + ",\"manifest\":" + JsonQuoted(manifest) +
                         ",\"rows\":[\n"
                         "{\"status\":\"OK\",\"text\":\"\\\\bin(文件个数)\"},\n"
                         "{\"status\":\"OK\",\"text\":\"\\\\bin\\\\demo.exe\"},\n"
                         "{\"status\":\"OK\",\"text\":\"\\\\中文(文件个数)\"},\n"
                         "{\"status\":\"OK\",\"text\":\"\\\\中文\\\\数据.dat\"},\n"
                         "{\"status\":\"ERROR\",\"text\":\"\\\\中文\\\\缺少.dll\"}\n"
                         "],\"ok\":4,\"errors\":1,\"total\":5,"
                         "\"summary\":\"共检查文件数为：5\\n其中共有1处错误，请仔细检查。\","
                         "\"interrupted\":false,\"error\":null}\n");
}

TEST_F(WindowsChecker, JsonLinesAndJunitAreUtf8)
{
    const ProcessResult lines = run({"--format", "jsonl"});
    EXPECT_EQ(lines.exitCode, 1);
    EXPECT_TRUE(IsUtf8(lines.out));
    EXPECT_NE(lines.out.find("{\"type\":\"row\",\"status\":\"ERROR\",\"text\":\"\\\\中文\\\\缺少.dll\"}\n"),
              std::string::npos)
        << lines.out;
    EXPECT_NE(lines.out.find(",\"manifest\":" + JsonQuoted(manifest) + ","), std::string::npos) << lines.out;

    const ProcessResult junit = run({"--format", "junit"});
    EXPECT_EQ(junit.exitCode, 1);
    EXPECT_TRUE(IsUtf8(junit.out));
    EXPECT_NE(junit.out.find("<testcase classname=\"tessarin-check\" name=\"\\中文\\缺少.dll\"><failure type=\"ERROR\" "
                             "message=\"\\中文\\缺少.dll\"/></testcase>\n"),
              std::string::npos)
        << junit.out;
    EXPECT_NE(junit.out.find("<system-out>" + summary + "</system-out>"), std::string::npos) << junit.out;
}

// Why the reading stopped, on stderr in the ANSI code page as on a Linux
// terminal in its locale: the manifest's Chinese name and line read back.
TEST_F(WindowsChecker, StopDiagnosticIsInTheAnsiCodePage)
{
    const std::string broken = manifests.file("坏的.xml", Ansi("<?xml?>\r\n中文中文没有尖括号\r\n"));
    const ProcessResult r = RunProcess(CheckerPath(), {tree.rootText(), broken});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, Ansi("tessarin-check: " + broken + ": line 2: the line has no \"<\": 中文中文没有尖括号\n"));
    EXPECT_EQ(r.out, Ansi("ERROR\t" + broken + "(第2行格式错误)\n\n其中共有1处错误，请仔细检查。\n"));
}

struct ExitCase
{
    const char *name;
    std::vector<std::string> args; // ROOT and FILE stand for the tree and a file in it
    int exitCode;
    std::string errStart;
};

void PrintTo(const ExitCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowsExitStatus : public testing::TestWithParam<ExitCase>
{
};

TEST_P(WindowsExitStatus, AsOnLinux)
{
    WinTree tree;
    tree.file("a.txt");
    const std::string clean = tree.file("clean.xml", "<fileName>a.txt</fileName>\r\n");
    const std::string missing = tree.file("missing.xml", "<fileName>gone.txt</fileName>\r\n");
    const std::string list = tree.file("list.txt", "a.txt\r\n");
    std::vector<std::string> args;
    for (const std::string &arg : GetParam().args) {
        args.push_back(arg == "ROOT"      ? tree.rootText()
                       : arg == "CLEAN"   ? clean
                       : arg == "MISSING" ? missing
                       : arg == "LIST"    ? list
                       : arg == "NOLIST"  ? tree.pathText("none.txt")
                                          : arg);
    }
    const ProcessResult r = RunProcess(CheckerPath(), args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    EXPECT_EQ(r.err.substr(0, GetParam().errStart.size()), GetParam().errStart) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsExitStatus,
    testing::Values(ExitCase{"Clean", {"ROOT", "CLEAN"}, 0, ""},
                    ExitCase{"ErrorsFound", {"ROOT", "MISSING"}, 1, ""},
                    ExitCase{"CleanList", {"--list", "ROOT", "LIST"}, 0, ""},
                    ExitCase{"Help", {"--help"}, 0, ""},
                    ExitCase{"NoArguments", {}, 2, "tessarin-check: expected ROOT and MANIFEST\nusage: tessarin-check"},
                    ExitCase{"UnknownFormat", {"--format", "xml", "ROOT", "CLEAN"}, 2,
                             "tessarin-check: unknown format xml (text, json, jsonl or junit)\n"},
                    ExitCase{"UnreadableList", {"--list", "ROOT", "NOLIST"}, 2, "tessarin-check: cannot read the list: "}),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

// Where Windows differs from Linux: a hidden or system file is not found by a
// file line yet counts in its folder, and letter case does not tell names apart.
TEST(WindowsSemantics, HiddenFilesAndLetterCase)
{
    WinTree tree;
    tree.file("bin/Demo.exe");
    tree.file("bin/secret.dat");
    tree.file("bin/system.dat");
    tree.hide("bin/secret.dat");
    tree.hide("bin/system.dat", true);
    WinTree manifests;
    const std::string manifest = manifests.file("m.xml", "<FolerName name='BIN' count='3'>\r\n"
                                                         "<fileName>DEMO.EXE</fileName>\r\n"
                                                         "<fileName>secret.dat</fileName>\r\n"
                                                         "<fileName>system.dat</fileName>\r\n"
                                                         "</folerName>\r\n");
    const ProcessResult r = RunProcess(CheckerPath(), {tree.rootText(), manifest});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Ansi("OK\t\\BIN(文件个数)\n"
                          "OK\t\\BIN\\DEMO.EXE\n"
                          "ERROR\t\\BIN\\secret.dat\n"
                          "ERROR\t\\BIN\\system.dat\n"
                          "共检查文件数为：4\n其中共有2处错误，请仔细检查。\n"));
}

// What --generate writes checks clean on Windows too: Chinese names in the
// ANSI code page, and no file line for a hidden or system file, which a file
// line would never find; it still counts in its folder.
TEST(WindowsGenerator, GeneratedManifestChecksClean)
{
    WinTree tree;
    tree.file("bin/demo.exe");
    tree.file("bin/secret.dat");
    tree.file("中文/数据.dat");
    tree.file("system.dat");
    tree.hide("bin/secret.dat");
    tree.hide("system.dat", true);
    const ProcessResult generated = RunProcess(CheckerPath(), {"--generate", tree.rootText()});
    EXPECT_EQ(generated.exitCode, 0) << generated.err;
    EXPECT_EQ(generated.out, Ansi("<?xml version='1.0'?>\r\n"
                                  "<FolerName name='bin' count='2'>\r\n"
                                  "<fileName>demo.exe</fileName>\r\n"
                                  "</folerName>\r\n"
                                  "<FolerName name='中文' count='1'>\r\n"
                                  "<fileName>数据.dat</fileName>\r\n"
                                  "</folerName>\r\n"));
    std::string shownRoot = tree.rootText();
    for (char &c : shownRoot) {
        if (c == '\\')
            c = '/';
    }
    const std::string hiddenNote =
        ": hidden or system, so no file line finds it: left out of the file lines; it still counts in its folder's "
        "file count\n";
    EXPECT_EQ(generated.err, "tessarin-check: warning: " + shownRoot + "/system.dat" + hiddenNote +
                                 "tessarin-check: warning: " + shownRoot + "/bin/secret.dat" + hiddenNote);

    WinTree manifests;
    const std::string manifest = manifests.file("generated.xml", generated.out);
    const ProcessResult checked = RunProcess(CheckerPath(), {tree.rootText(), manifest});
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.out, Ansi("OK\t\\bin(文件个数)\nOK\t\\bin\\demo.exe\nOK\t\\中文(文件个数)\n"
                                "OK\t\\中文\\数据.dat\n共检查文件数为：4\n"));
}

} // namespace
} // namespace tessarin::test
