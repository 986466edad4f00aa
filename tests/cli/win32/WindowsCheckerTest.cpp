// tessarin-check.exe as a script or a build runs it: output on pipes, in the
// ANSI code page for text and UTF-8 for the machine-readable formats, the
// same rows, summary and exit status as on Linux.
#include "Checker.h"
#include "CommandLineText.h"
#include "RandomTree.h"
#include "RunProcess.h"
#include "SystemWords.h"
#include "TempTree.h"
#include "WideText.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>

namespace tessarin::test {
namespace {

bool IsUtf8(const std::string &text)
{
    return text.empty()
        || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0)
        > 0;
}

// A tree with Chinese names and a GBK manifest of it with one file missing.
class WindowsChecker : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ProgramText("中"), "\xD6\xD0")
            << "the tests expect the ANSI code page 936 (LANG=zh_CN.UTF-8 under Wine)";
        tree.file("bin/demo.exe");
        tree.file("bin/demo.cfg");
        tree.file("中文/数据.dat");
        manifest = PathText(manifests.file("清单.xml",
            ProgramText("<?xml version='1.0'?>\r\n"
                        "<FolerName name='bin' count='2'>\r\n"
                        "<fileName>demo.exe</fileName>\r\n"
                        "</folerName>\r\n"
                        "<FolerName name='中文' count='1'>\r\n"
                        "<fileName>数据.dat</fileName>\r\n"
                        "<fileName>缺少.dll</fileName>\r\n"
                        "</folerName>\r\n")));
    }
    ProcessResult run(std::vector<std::string> args)
    {
        args.push_back(tree.rootText());
        args.push_back(manifest);
        return RunProcess(kChecker, args);
    }

    TempTree tree;
    TempTree manifests;
    std::string manifest;
    const std::string summary = "共检查文件数为：5\n其中共有1处错误，请仔细检查。";
};

TEST_F(WindowsChecker, TextRowsAreInTheAnsiCodePage)
{
    const ProcessResult r = run({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
        ProgramText("OK\t\\bin(文件个数)\n"
                    "OK\t\\bin\\demo.exe\n"
                    "OK\t\\中文(文件个数)\n"
                    "OK\t\\中文\\数据.dat\n"
                    "ERROR\t\\中文\\缺少.dll\n"
            + summary + "\n"));
    // The missing file's reason only: no progress line and no colour on pipes.
    EXPECT_EQ(r.err, ProgramText("tessarin-check: ERROR \\中文\\缺少.dll: missing\n"));
}

TEST_F(WindowsChecker, JsonIsUtf8)
{
    const ProcessResult r = run({ "--format", "json" });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(IsUtf8(r.out));
    EXPECT_EQ(r.out,
        "{\"root\":" + JsonQuoted(tree.rootText()) + ",\"manifest\":" + JsonQuoted(manifest)
            + ",\"rows\":[\n"
              "{\"status\":\"OK\",\"text\":\"\\\\bin(文件个数)\",\"check\":\"count\",\"path\":\"bin\"},\n"
              "{\"status\":\"OK\",\"text\":\"\\\\bin\\\\demo.exe\",\"check\":\"file\","
              "\"path\":\"bin\\\\demo.exe\"},\n"
              "{\"status\":\"OK\",\"text\":\"\\\\中文(文件个数)\",\"check\":\"count\",\"path\":\"中文\"},\n"
              "{\"status\":\"OK\",\"text\":\"\\\\中文\\\\数据.dat\",\"check\":\"file\","
              "\"path\":\"中文\\\\数据.dat\"},\n"
              "{\"status\":\"ERROR\",\"text\":\"\\\\中文\\\\缺少.dll\",\"check\":\"file\","
              "\"path\":\"中文\\\\缺少.dll\",\"reason\":{\"kind\":\"missing\"}}\n"
              "],\"ok\":4,\"errors\":1,\"total\":5,"
              "\"summary\":\"共检查文件数为：5\\n其中共有1处错误，请仔细检查。\","
              "\"interrupted\":false,\"error\":null}\n");
}

TEST_F(WindowsChecker, JsonLinesAndJunitAreUtf8)
{
    const ProcessResult lines = run({ "--format", "jsonl" });
    EXPECT_EQ(lines.exitCode, 1);
    EXPECT_TRUE(IsUtf8(lines.out));
    EXPECT_NE(lines.out.find("{\"type\":\"row\",\"status\":\"ERROR\",\"text\":\"\\\\中文\\\\缺少.dll\","
                             "\"check\":\"file\",\"path\":\"中文\\\\缺少.dll\",\"reason\":{\"kind\":\"missing\"}}\n"),
        std::string::npos)
        << lines.out;
    EXPECT_NE(lines.out.find(",\"manifest\":" + JsonQuoted(manifest) + ","), std::string::npos) << lines.out;

    const ProcessResult junit = run({ "--format", "junit" });
    EXPECT_EQ(junit.exitCode, 1);
    EXPECT_TRUE(IsUtf8(junit.out));
    EXPECT_NE(
        junit.out.find("<testcase classname=\"tessarin-check\" name=\"\\中文\\缺少.dll\"><failure type=\"missing\" "
                       "message=\"\\中文\\缺少.dll: missing\"/></testcase>\n"),
        std::string::npos)
        << junit.out;
    EXPECT_NE(junit.out.find("<system-out>" + summary + "</system-out>"), std::string::npos) << junit.out;
}

// The checker with its standard output on a regular file, as "> report.xml"
// gives it, after bytes written there first; what the file then holds.
std::string runToFile(
    const std::vector<std::string> &args, const std::filesystem::path &file, const std::string &before)
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    const HANDLE out = CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(out, before.data(), static_cast<DWORD>(before.size()), &written, nullptr);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    const std::wstring path = ProgramPath(kChecker);
    std::vector<std::wstring> all { path };
    for (const std::string &arg : args)
        all.push_back(win32::Utf8ToWide(arg));
    std::wstring line = CommandLineText(all);
    PROCESS_INFORMATION process {};
    const BOOL started = CreateProcessW(
        path.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(out);
    EXPECT_TRUE(started);
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A report written to a file gets its counts written over the room kept for
// them, where the report's tags are, not where they would be in a file of the
// report alone; on a pipe there is neither.
TEST_F(WindowsChecker, JunitOnAFileGetsItsCounts)
{
    const std::string before = "written before\r\n";
    const std::string report
        = runToFile({ "--format", "junit", tree.rootText(), manifest }, manifests.root() / "report.xml", before);
    ASSERT_EQ(report.substr(0, before.size()), before);
    const std::string counts = " tests=\"5\" failures=\"1\" errors=\"0\" skipped=\"0\" time=\"";
    EXPECT_EQ(report.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts), before.size()) << report;
    EXPECT_NE(report.find("\n<testsuite name=\"" + manifest + "\"" + counts), std::string::npos) << report;
    const ProcessResult piped = run({ "--format", "junit" });
    EXPECT_EQ(piped.out.find("tests="), std::string::npos) << piped.out;
}

// Why the reading stopped, on stderr in the ANSI code page as on a Linux
// terminal in its locale: the manifest's Chinese name and line read back.
TEST_F(WindowsChecker, StopDiagnosticIsInTheAnsiCodePage)
{
    const std::string broken = PathText(manifests.file("坏的.xml", ProgramText("<?xml?>\r\n中文中文没有尖括号\r\n")));
    const ProcessResult r = RunProcess(kChecker, { tree.rootText(), broken });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err, ProgramText("tessarin-check: " + broken + ": line 2: the line has no \"<\": 中文中文没有尖括号\n"));
    EXPECT_EQ(r.out, ProgramText("ERROR\t" + broken + "(第2行格式错误)\n\n其中共有1处错误，请仔细检查。\n"));
}

// The checker's own messages in the user's interface language (Chinese under
// this Wine, LANG=zh_CN.UTF-8), or LANGUAGE's where set, in the ANSI code
// page; the rows as they stand.
TEST_F(WindowsChecker, MessagesFollowTheUsersLanguage)
{
    const std::string broken = PathText(manifests.file("坏的.xml", ProgramText("<?xml?>\r\n中文中文没有尖括号\r\n")));
    const std::string rows = ProgramText("ERROR\t" + broken + "(第2行格式错误)\n\n其中共有1处错误，请仔细检查。\n");
    const std::string chinese
        = ProgramText("tessarin-check: " + broken + ": 第 2 行：该行没有“<”：中文中文没有尖括号\n");
    struct Case {
        const char *language;
        std::string err;
    };
    const Case cases[] = {
        { "LANGUAGE=", chinese },
        { "LANGUAGE=zh_SG", chinese },
        { "LANGUAGE=en",
            ProgramText("tessarin-check: " + broken + ": line 2: the line has no \"<\": 中文中文没有尖括号\n") },
    };
    for (const Case &c : cases) {
        const ProcessResult r = RunProcess(kChecker, { tree.rootText(), broken }, { c.language });
        EXPECT_EQ(r.err, c.err) << c.language;
        EXPECT_EQ(r.out, rows) << c.language;
    }
}

// Saved as UTF-8 and read in the ANSI code page (936), a manifest's names
// stand for other characters: the row stays an ERROR, and one note says why
// and how to save it. With a UTF-8 byte-order mark it is read as UTF-8.
// Digest lines through the Windows checker: a file of another size fails,
// one another program holds open without sharing is unreadable, and
// --no-content checks the names alone.
TEST(WindowsContent, DamagedAndLockedFilesFailNamesAlonePass)
{
    TempTree tree;
    TempTree manifests;
    tree.file("中文/数据.dat", "hello");
    const std::filesystem::path locked = tree.file("bin/lock.dll", "hello");
    const std::string manifest = PathText(manifests.file("m.xml",
        ProgramText("<FolerName name='中文' count='1'>\r\n<fileName>数据.dat</fileName>\r\n<?tessarin size='6'?>\r\n"
                    "</folerName>\r\n<FolerName name='bin' count='1'>\r\n<fileName>lock.dll</fileName>\r\n"
                    "<?tessarin size='5'?>\r\n</folerName>\r\n")));
    const HANDLE held = CreateFileW(
        locked.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProcessResult checked = RunProcess(kChecker, { "--format", "jsonl", tree.rootText(), manifest });
    const ProcessResult names = RunProcess(kChecker, { "--no-content", tree.rootText(), manifest });
    CloseHandle(held);
    EXPECT_EQ(checked.exitCode, 1) << checked.err;
    EXPECT_NE(checked.out.find("\"kind\":\"content-differs\""), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("\"kind\":\"unreadable\""), std::string::npos) << checked.out;
    EXPECT_EQ(names.exitCode, 0) << names.err;
}

TEST(WindowsEncoding, Utf8ManifestUnderCodePage936)
{
    ASSERT_EQ(ProgramText("中"), "\xD6\xD0") << "the tests expect the ANSI code page 936 (LANG=zh_CN.UTF-8 under Wine)";
    TempTree tree;
    tree.file("深层文件.dll");
    TempTree manifests;
    const std::string plain = PathText(manifests.file("utf8.xml", "<fileName>深层文件.dll</fileName>\r\n"));
    const ProcessResult r = RunProcess(kChecker, { tree.rootText(), plain });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.substr(0, 6), "ERROR\t");
    EXPECT_NE(r.err.find(": line 1: the manifest looks UTF-8 but is read in the locale's character set, where its "
                         "bytes stand for other characters: its names may match no file (the character set is CP936; "
                         "save the manifest in it with iconv -f UTF-8 -t CP936 "),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(" or in Notepad with the encoding ANSI, or save it in Notepad as \"UTF-8 with BOM\", "
                         "which is then read as UTF-8): "),
        std::string::npos)
        << r.err;

    const std::string marked = PathText(manifests.file("bom.xml", "\xEF\xBB\xBF<fileName>深层文件.dll</fileName>\r\n"));
    const ProcessResult b = RunProcess(kChecker, { tree.rootText(), marked });
    EXPECT_EQ(b.exitCode, 0);
    EXPECT_EQ(b.out, ProgramText("OK\t\\\\深层文件.dll\n共检查文件数为：1\n"));
    EXPECT_EQ(b.err,
        ProgramText("tessarin-check: " + marked
            + ": line 1: the manifest starts with a UTF-8 byte-order mark: it is read as UTF-8, its "
              "names converted to the locale's character set (the locale's character set is CP936): "
              "<fileName>深层文件.dll</fileName>\n"));
}

// A reader that went away: Windows has no SIGPIPE to end the checker quietly,
// so the failed write is told, and the exit status is a failed write's.
TEST(WindowsCheckerOutput, ClosedPipeOnStdoutIsAFailedWrite)
{
    TempTree tree;
    // Rows that pass, so that stderr holds no reasons, only the failed write.
    tree.file("a.txt", "x");
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "<fileName>a.txt</fileName>\r\n";
    const std::string manifest = PathText(tree.file("m.xml", lines));
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 0));
    ASSERT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 0));
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    CloseHandle(outRead); // nobody reads the rows
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    const std::wstring program = ProgramPath(kChecker);
    std::wstring line = CommandLineText({ program, win32::Utf8ToWide(tree.rootText()), win32::Utf8ToWide(manifest) });
    PROCESS_INFORMATION process {};
    ASSERT_TRUE(CreateProcessW(
        program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process));
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    std::string err;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(errRead, buffer, sizeof buffer, &n, nullptr) && n > 0)
        err.append(buffer, n);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(errRead);
    EXPECT_EQ(code, 2u);
    // The system's words, whichever of the two a closed pipe gives.
    EXPECT_TRUE(err == ProgramText("tessarin-check: standard output: " + SystemWords(ERROR_NO_DATA) + "\n")
        || err == ProgramText("tessarin-check: standard output: " + SystemWords(ERROR_BROKEN_PIPE) + "\n"))
        << err;
}

struct ExitCase {
    const char *name;
    std::vector<std::string> args; // ROOT and FILE stand for the tree and a file in it
    int exitCode;
    std::string errStart;
};

void PrintTo(const ExitCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowsExitStatus : public testing::TestWithParam<ExitCase> { };

TEST_P(WindowsExitStatus, AsOnLinux)
{
    TempTree tree;
    tree.file("a.txt");
    const std::string clean = PathText(tree.file("clean.xml", "<fileName>a.txt</fileName>\r\n"));
    const std::string missing = PathText(tree.file("missing.xml", "<fileName>gone.txt</fileName>\r\n"));
    const std::string list = PathText(tree.file("list.txt", "a.txt\r\n"));
    std::vector<std::string> args;
    for (const std::string &arg : GetParam().args) {
        args.push_back(arg == "ROOT" ? tree.rootText()
                : arg == "CLEAN"     ? clean
                : arg == "MISSING"   ? missing
                : arg == "LIST"      ? list
                : arg == "NOLIST"    ? PathText(tree.root() / "none.txt")
                                     : arg);
    }
    const ProcessResult r = RunProcess(kChecker, args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    EXPECT_EQ(r.err.substr(0, GetParam().errStart.size()), GetParam().errStart) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsExitStatus,
    testing::Values(ExitCase { "Clean", { "ROOT", "CLEAN" }, 0, "" },
        ExitCase { "ErrorsFound", { "ROOT", "MISSING" }, 1, "" },
        ExitCase { "CleanList", { "--list", "ROOT", "LIST" }, 0, "" }, ExitCase { "Help", { "--help" }, 0, "" },
        ExitCase { "NoArguments", {}, 2, "tessarin-check: missing ROOT and MANIFEST\nusage: tessarin-check" },
        ExitCase { "UnknownFormat", { "--format", "xml", "ROOT", "CLEAN" }, 2,
            "tessarin-check: unknown format xml (text, json, jsonl or junit)\n" },
        ExitCase { "UnreadableList", { "--list", "ROOT", "NOLIST" }, 2, "tessarin-check: cannot read the list: " },
        ExitCase { "MisspeltOption", { "--fromat", "json", "ROOT", "CLEAN" }, 2,
            "tessarin-check: unknown option --fromat; did you mean --format?\nusage: tessarin-check" },
        ExitCase { "Swapped", { "CLEAN", "ROOT" }, 2,
            "tessarin-check: ROOT is a file and MANIFEST a folder: swapped?\nusage: tessarin-check" }),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

// Windows has no man pages, no find and no signals: the help names what a
// Windows user has instead.
TEST(WindowsCheckerHelp, NamesWhatWindowsHas)
{
    const ProcessResult r = RunProcess(kChecker, { "--help" });
    EXPECT_EQ(r.exitCode, 0);
    for (const char *wanted : { "(for example what `dir /s /b` prints)\n",
             ": tessarin-check.html\nbeside this program.\n", "130 when Ctrl+C or Ctrl+Break ended the run.\n" })
        EXPECT_NE(r.out.find(wanted), std::string::npos) << wanted << "\n" << r.out;
    for (const char *unwanted : { "man tessarin-check", "find .", "SIGTERM", "SIGHUP" })
        EXPECT_EQ(r.out.find(unwanted), std::string::npos) << unwanted << "\n" << r.out;
}

// A list as dir /s /b writes it: absolute paths below the root, whose
// letter case and separators need not be the root's as given. An absolute
// path on another drive is checked below the root, with one note.
TEST_F(WindowsChecker, ListAsDirWritesIt)
{
    std::string upper = tree.rootText();
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string slashed = tree.rootText();
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const std::string list = PathText(manifests.file("dir.txt",
        upper + "\\bin\\demo.exe\r\n" + slashed + ProgramText("/中文/数据.dat\r\n")
            + ".\\bin\\demo.cfg\r\nQ:\\elsewhere\\x.dll\r\nQ:\\elsewhere\\y.dll\r\n"));
    const ProcessResult r = RunProcess(kChecker, { "--list", tree.rootText(), list });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
        ProgramText("OK\t\\bin\\demo.exe\n"
                    "OK\t\\中文/数据.dat\n"
                    "OK\t\\bin\\demo.cfg\n"
                    "ERROR\t\\Q:\\elsewhere\\x.dll\n"
                    "ERROR\t\\Q:\\elsewhere\\y.dll\n"
                    "共检查文件数为：5\n其中共有2处错误，请仔细检查。\n"));
    const std::string words = ": the list's paths must be below ROOT";
    EXPECT_NE(r.err.find(list + ": line 4" + words), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(words), r.err.rfind(words)) << "one note only";
}

// Where Windows differs from Linux: a hidden or system file is not found by a
// file line yet counts in its folder, and letter case does not tell names apart.
TEST(WindowsSemantics, HiddenFilesAndLetterCase)
{
    TempTree tree;
    tree.file("bin/Demo.exe");
    tree.file("bin/secret.dat");
    tree.file("bin/system.dat");
    tree.setAttributes("bin/secret.dat", FILE_ATTRIBUTE_HIDDEN);
    tree.setAttributes("bin/system.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    TempTree manifests;
    const std::string manifest = PathText(manifests.file("m.xml",
        "<FolerName name='BIN' count='3'>\r\n"
        "<fileName>DEMO.EXE</fileName>\r\n"
        "<fileName>secret.dat</fileName>\r\n"
        "<fileName>system.dat</fileName>\r\n"
        "</folerName>\r\n"));
    const ProcessResult r = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
        ProgramText("OK\t\\BIN(文件个数)\n"
                    "OK\t\\BIN\\DEMO.EXE\n"
                    "ERROR\t\\BIN\\secret.dat\n"
                    "ERROR\t\\BIN\\system.dat\n"
                    "共检查文件数为：4\n其中共有2处错误，请仔细检查。\n"));
}

// A failed count names only the files no line found: a line in another
// letter case, or a pattern, lists what it finds, full-width letters too.
TEST(WindowsSemantics, UnlistedNamesIgnoreLetterCase)
{
    TempTree tree;
    tree.file("bin/a.dll");
    tree.file("bin/B.DLL");
    tree.file("bin/ＡＢ.dat"); // full-width letters
    tree.file("bin/extra.txt");
    TempTree manifests;
    const std::string manifest = PathText(manifests.file("m.xml",
        ProgramText("<FolerName name='bin' count='3'>\r\n"
                    "<fileName>A.DLL</fileName>\r\n"
                    "<fileName>*.dll</fileName>\r\n"
                    "<fileName>ａｂ.DAT</fileName>\r\n"
                    "</folerName>\r\n")));
    const ProcessResult r = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
        ProgramText("ERROR\t\\bin(文件个数)\n"
                    "OK\t\\bin\\A.DLL\n"
                    "OK\t\\bin\\*.dll\n"
                    "OK\t\\bin\\ａｂ.DAT\n"
                    "共检查文件数为：4\n其中共有1处错误，请仔细检查。\n"));
    EXPECT_EQ(r.err,
        ProgramText("tessarin-check: ERROR \\bin(文件个数): expected 3 files, found 4\n"
                    "tessarin-check: \\bin(文件个数): not listed in the manifest: extra.txt\n"));
}

// What --generate writes checks clean on Windows too: Chinese names in the
// ANSI code page, and no file line for a hidden or system file, which a file
// line would never find; it still counts in its folder.
TEST(WindowsGenerator, GeneratedManifestChecksClean)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    tree.file("bin/secret.dat");
    tree.file("中文/数据.dat");
    tree.file("system.dat");
    tree.setAttributes("bin/secret.dat", FILE_ATTRIBUTE_HIDDEN);
    tree.setAttributes("system.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    const ProcessResult generated = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(generated.exitCode, 0) << generated.err;
    EXPECT_EQ(generated.out,
        ProgramText("<?xml version='1.0'?>\r\n"
                    "<FolerName name='bin' count='2'>\r\n"
                    "<fileName>demo.exe</fileName>\r\n"
                    "</folerName>\r\n"
                    "<FolerName name='中文' count='1'>\r\n"
                    "<fileName>数据.dat</fileName>\r\n"
                    "</folerName>\r\n"));
    const std::string hiddenNote
        = ": hidden or system, so no file line finds it: left out of the file lines; it still counts in its folder's "
          "file count\n";
    EXPECT_EQ(generated.err,
        "tessarin-check: warning: " + tree.rootText() + "\\system.dat" + hiddenNote
            + "tessarin-check: warning: " + tree.rootText() + "\\bin\\secret.dat" + hiddenNote);

    TempTree manifests;
    const std::string manifest = PathText(manifests.file("generated.xml", generated.out));
    const ProcessResult checked = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.out,
        ProgramText("OK\t\\bin(文件个数)\nOK\t\\bin\\demo.exe\nOK\t\\中文(文件个数)\n"
                    "OK\t\\中文\\数据.dat\n共检查文件数为：4\n"));
}

// The root's count, with a hidden file counted in it, and an exclude written
// with "\\": a stray file at the root fails the root's row.
TEST(WindowsGenerator, RootCountAndExcludes)
{
    TempTree tree;
    tree.file("app.exe");
    tree.file("secret.dat");
    tree.setAttributes("secret.dat", FILE_ATTRIBUTE_HIDDEN);
    tree.file("bin/demo.exe");
    tree.file("bin/cache/中文.bin");
    const ProcessResult generated
        = RunProcess(kChecker, { "--generate", "--count-root", "--exclude", "bin\\cache", tree.rootText() });
    EXPECT_EQ(generated.exitCode, 0) << generated.err;
    EXPECT_EQ(generated.out,
        "<?xml version='1.0'?>\r\n<FolerName name='' count='2'/>\r\n<fileName>app.exe</fileName>\r\n"
        "<FolerName name='bin' count='1'>\r\n<fileName>demo.exe</fileName>\r\n</folerName>\r\n");
    TempTree manifests;
    const std::string manifest = PathText(manifests.file("generated.xml", generated.out));
    const ProcessResult checked = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.out,
        ProgramText("OK\t\\(文件个数)\nOK\t\\\\app.exe\nOK\t\\bin(文件个数)\nOK\t\\bin\\demo.exe\n"
                    "共检查文件数为：4\n"));
    tree.file("stray.dll");
    const ProcessResult stray = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(stray.exitCode, 1) << stray.out;
    EXPECT_EQ(stray.out.substr(0, stray.out.find('\n')), ProgramText("ERROR\t\\(文件个数)"));
}

// --output puts the manifest in place whole (a new file beside it moved over
// the old one), and a target it cannot write leaves nothing behind.
TEST(WindowsGenerator, OutputReplacesTheFileWhole)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    tree.file("中文/数据.dat");
    const ProcessResult printed = RunProcess(kChecker, { "--generate", tree.rootText() });
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    TempTree out;
    const std::filesystem::path target = out.file("清单.xml", "old manifest");
    out.folder("folder");
    const auto names = [&out] {
        std::set<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(out.root()))
            found.insert(PathText(entry.path().filename()));
        return found;
    };
    const std::set<std::string> before = names();
    const auto content = [](const std::filesystem::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };

    const ProcessResult refused
        = RunProcess(kChecker, { "--generate", "-o", PathText(out.root() / "folder"), tree.rootText() });
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(names(), before);

    const ProcessResult written = RunProcess(kChecker, { "--generate", "--output", PathText(target), tree.rootText() });
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(content(target), printed.out);
    EXPECT_EQ(names(), before);
}

// The same tree as the Linux checker's test, the same digest lines: CNG's
// SHA-256 over a file longer than a read buffer, an empty one, a Chinese
// name. A file another program holds without sharing stops the generation
// in the system's words (a sharing violation).
TEST(WindowsGenerator, ContentWritesTheSameDigestLines)
{
    TempTree tree;
    tree.file("a.txt", "abc");
    tree.file("bin/empty.dat");
    std::string scrambled(300 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < scrambled.size(); ++i)
        scrambled[i] = static_cast<char>((static_cast<std::uint32_t>(i) * 2654435761U) >> 24);
    tree.file("bin/big.bin", scrambled);
    tree.file("中文/数据.dat", "数据");
    const ProcessResult r = RunProcess(kChecker, { "--generate", "--content", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
        ProgramText(
            "<?xml version='1.0'?>\r\n"
            "<fileName>a.txt</fileName>\r\n"
            "<?tessarin size='3' sha256='ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'?>\r\n"
            "<FolerName name='bin' count='2'>\r\n"
            "<fileName>big.bin</fileName>\r\n"
            "<?tessarin size='307217' sha256='744c06d06863e787e29a3d464841d02076cbbcca4962983204c94f3798acc1a9'?>\r\n"
            "<fileName>empty.dat</fileName>\r\n"
            "<?tessarin size='0' sha256='e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'?>\r\n"
            "</folerName>\r\n"
            "<FolerName name='中文' count='1'>\r\n"
            "<fileName>数据.dat</fileName>\r\n"
            "<?tessarin size='6' sha256='5440f7424f2865bf2bee49b320121bd059e9838e8fb920835c1f8d20f61cf78e'?>\r\n"
            "</folerName>\r\n"));
    TempTree manifests;
    const std::string manifest = PathText(manifests.file("generated.xml", r.out));
    const ProcessResult checked = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.out.find("ERROR"), std::string::npos) << checked.out;

    const std::filesystem::path locked = tree.root() / L"中文" / L"数据.dat";
    const HANDLE held = CreateFileW(
        locked.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProcessResult refused = RunProcess(kChecker, { "--generate", "--content", tree.rootText() });
    CloseHandle(held);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
        ProgramText("tessarin-check: " + tree.rootText()
            + "\\中文\\数据.dat: cannot be read: " + SystemWords(ERROR_SHARING_VIOLATION) + "; no manifest written\n"));
}

// A name the ANSI code page cannot spell would come out as "?", a wildcard
// that matches other files: no manifest is written, for a file or a folder,
// and the message names it with each such character as its code point, so
// the file can be told from others (a character beyond 16 bits too); what
// the code page spells stays as it is.
TEST(WindowsGenerator, RefusesNamesTheCodePageCannotSpell)
{
    const std::vector<std::pair<std::wstring, std::string>> cases = {
        { L"한글.txt", "<U+D55C><U+AE00>.txt" },
        { L"폴더\\a.txt", "<U+D3F4><U+B354>" },
        { L"中\u2603文.txt", "中<U+2603>文.txt" },
        { L"\U0001F600.dat", "<U+1F600>.dat" },
    };
    for (const auto &[name, shown] : cases) {
        TempTree tree;
        tree.file("fine.txt");
        const std::filesystem::path file = tree.root() / name;
        std::filesystem::create_directories(file.parent_path());
        const HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(made, INVALID_HANDLE_VALUE) << shown;
        CloseHandle(made);
        const ProcessResult r = RunProcess(kChecker, { "--generate", tree.rootText() });
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err,
            ProgramText("tessarin-check: " + tree.rootText() + "\\" + shown
                + ": the name has characters the ANSI code page cannot spell; no manifest written\n"))
            << shown;
    }
}

// A hidden file is only warned about, so its name is all the user gets: one
// the code page cannot spell still identifies the file.
TEST(WindowsGenerator, WarningNamesAFileTheCodePageCannotSpell)
{
    TempTree tree;
    tree.file("fine.txt");
    tree.file("bin/demo.exe");
    ASSERT_TRUE(std::ofstream(tree.root() / L"bin" / L"\u2603.dat").good());
    tree.setAttributes("bin/\u2603.dat", FILE_ATTRIBUTE_HIDDEN);
    const ProcessResult r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err,
        ProgramText("tessarin-check: warning: " + tree.rootText() + "\\bin\\<U+2603>.dat"
            + ": hidden or system, so no file line finds it: left out of the file lines; it"
              " still counts in its folder's file count\n"));
}

// A count that fails names the unlisted files; a name the code page cannot
// spell is shown by its code point, in the text rows and in JSON alike.
TEST(WindowsSemantics, UnlistedNameTheCodePageCannotSpell)
{
    TempTree tree;
    tree.file("bin/a.dll");
    ASSERT_TRUE(std::ofstream(tree.root() / L"bin" / L"\u2603.dll").good());
    TempTree manifests;
    const std::string manifest = PathText(manifests.file("m.xml",
        "<FolerName name='bin' count='1'>\r\n"
        "<fileName>a.dll</fileName>\r\n"
        "</folerName>\r\n"));
    const ProcessResult r = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
        ProgramText("tessarin-check: ERROR \\bin(文件个数): expected 1 file, found 2\n"
                    "tessarin-check: \\bin(文件个数): not listed in the manifest: <U+2603>.dll\n"));
}

// Messages about files the checker cannot open give the system's own words
// (FormatMessageW's, in the user's language: Chinese here), never the C
// library's English, and every path they show uses "\\".
TEST(WindowsMessages, FailuresCarryTheSystemsWords)
{
    TempTree tree;
    tree.file("a.txt");
    const std::string root = tree.rootText();
    const std::string gone = PathText(tree.root() / L"没有.xml");
    const std::string noFolder = PathText(tree.root() / L"没有" / L"清单.xml");
    struct Case {
        std::vector<std::string> args;
        std::string err; // a line stderr holds
    };
    const std::vector<Case> cases = {
        { { root, gone }, gone + ": the file cannot be read (" + SystemWords(ERROR_FILE_NOT_FOUND) + ")\n" },
        { { root, noFolder }, noFolder + ": the file cannot be read (" + SystemWords(ERROR_PATH_NOT_FOUND) + ")\n" },
        { { "--list", root, gone }, "cannot read the list: " + gone + ": " + SystemWords(ERROR_FILE_NOT_FOUND) + "\n" },
        { { "--generate", "-o", noFolder, root },
            noFolder + ": " + SystemWords(ERROR_PATH_NOT_FOUND) + "; no manifest written\n" },
        { { "--generate", PathText(tree.root() / L"没有") },
            PathText(tree.root() / L"没有") + ": cannot be listed: " + SystemWords(ERROR_FILE_NOT_FOUND)
                + "; no manifest written\n" },
        { { "--generate", "-o", root, root }, root + ": a folder is there; no manifest written\n" },
        { { root, root }, root + ": the file cannot be read (a folder, not a file)\n" },
    };
    for (const Case &c : cases) {
        const ProcessResult r = RunProcess(kChecker, c.args);
        EXPECT_NE(r.err.find(ProgramText("tessarin-check: " + c.err)), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('/'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("No such"), std::string::npos) << r.err;
    }
}

// Random trees of names Windows allows, some files hidden, through both
// programs: the generated manifest checks clean, row for row, with contents
// too.
const RandomTreeShape kWindowsTree = {
    6,
    3,
    [](TempTree &tree, const std::string &path, RandomEntry &file, std::mt19937 &rng) {
        file.hidden = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
        if (file.hidden)
            tree.setAttributes(path, FILE_ATTRIBUTE_HIDDEN);
    },
    {},
};

class WindowsGeneratorRoundTrip : public testing::TestWithParam<unsigned> { };

TEST_P(WindowsGeneratorRoundTrip, GeneratedManifestChecksEveryRowOk)
{
    std::mt19937 rng(GetParam());
    TempTree tree;
    std::multiset<std::string> expected;
    for (const std::string &row : RowsOfTree(MakeRandomTree(tree, kWindowsTree, rng)))
        expected.insert(ProgramText(row));
    const ProcessResult generated = RunProcess(kChecker, { "--generate", tree.rootText() });
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    TempTree manifests;
    const std::string manifest = PathText(manifests.file("tree.xml", generated.out));
    const ProcessResult checked = RunProcess(kChecker, { tree.rootText(), manifest });
    // A tree with nothing in it makes a manifest that checks nothing.
    EXPECT_EQ(checked.exitCode, expected.empty() ? 2 : 0) << checked.out;
    std::multiset<std::string> rows;
    std::istringstream lines(checked.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("OK\t", 0) == 0)
            rows.insert(line.substr(3));
        else
            EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    }
    EXPECT_EQ(rows, expected) << generated.out;

    // With contents: the digest of "x", each file's bytes, after every file
    // line, and none for the hidden files, which have no line.
    const ProcessResult content = RunProcess(kChecker, { "--generate", "--content", tree.rootText() });
    ASSERT_EQ(content.exitCode, 0) << content.err;
    std::string withDigests;
    std::istringstream generatedLines(generated.out);
    for (std::string line; std::getline(generatedLines, line);) {
        withDigests += line + "\n";
        if (line.rfind("<fileName>", 0) == 0)
            withDigests += "<?tessarin size='1' "
                           "sha256='2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881'?>\r\n";
    }
    EXPECT_EQ(content.out, withDigests);
    const ProcessResult contentChecked
        = RunProcess(kChecker, { tree.rootText(), PathText(manifests.file("content.xml", content.out)) });
    EXPECT_EQ(contentChecked.exitCode, checked.exitCode) << contentChecked.out;
    EXPECT_EQ(contentChecked.out, checked.out);
}

INSTANTIATE_TEST_SUITE_P(RandomTrees, WindowsGeneratorRoundTrip, testing::Range(1u, 21u));

} // namespace
} // namespace tessarin::test
