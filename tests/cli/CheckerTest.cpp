// tessarin-check as a user runs it: output, summary and exit status. The
// texts are UTF-8; ProgramText spells them as the checker writes them.
#include "ProjectVersion.h"
#include "RunProcess.h"
#include "SystemHelp.h"
#include "TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tessarin::test {
namespace {

// Runs the built checker as a separate process and compares its standard output, standard error
// and exit status with exact texts. The fixture tests give it a small folder tree and a manifest,
// while the usage tests look at how it reads its arguments. Across them, 0 means a clean check or
// a request for help or version, 1 means errors were found, and 2 means wrong usage or nothing
// checked.
const std::string kChecker = TESSARIN_CHECK_PATH;

class CheckerTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("bin/demo.cfg");
    }
    // The file name is fixed, so each call within a test returns the same path.
    std::string manifest(const std::string &content) { return manifests.file("Test.xml", content).string(); }

    TempTree tree;
    // Kept apart from the checked tree so that the manifest is not among the files under the root.
    TempTree manifests;
};

TEST_F(CheckerTest, CleanRunExitsZero)
{
    // The count of 2 is met by demo.exe and demo.cfg together, although just demo.exe is listed.
    // The unlisted file causes no error and no message, as the count agrees.
    const auto r = RunProcess(kChecker,
        { tree.rootText(),
            manifest("<FolerName name='bin' count='2'>\r\n"
                     "<fileName>demo.exe</fileName>\r\n") });
    EXPECT_EQ(r.exitCode, 0);
    // The total counts checks, not files on disk: one for the folder's count and one for demo.exe.
    EXPECT_EQ(r.out, ProgramText("OK\t\\bin(文件个数)\nOK\t\\bin\\demo.exe\n共检查文件数为：2\n"));
    EXPECT_EQ(r.err, "");
}

TEST_F(CheckerTest, ErrorsExitOneWithBothSummaryLines)
{
    const auto r = RunProcess(kChecker,
        { tree.rootText(),
            manifest("<fileName>bin\\demo.exe</fileName>\r\n"
                     "<fileName>bin\\gone.dll</fileName>\r\n") });
    EXPECT_EQ(r.exitCode, 1);
    // Lines outside a folder block are shown with two leading backslashes, those inside one with
    // the folder's path. The failed line still counts towards the total of 2.
    EXPECT_EQ(r.out,
        ProgramText("OK\t\\\\bin\\demo.exe\nERROR\t\\\\bin\\gone.dll\n"
                    "共检查文件数为：2\n其中共有1处错误，请仔细检查。\n"));
}

TEST_F(CheckerTest, BrokenManifestIsAnError)
{
    const std::string path = manifest("<?xml version='1.0'?>\r\nnot a tag\r\n");
    const auto r = RunProcess(kChecker, { tree.rootText(), path });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, ProgramText("ERROR\t" + path + "(第2行格式错误)\n\n其中共有1处错误，请仔细检查。\n"));

    const auto missing = RunProcess(kChecker, { tree.rootText(), path + ".none" });
    EXPECT_EQ(missing.exitCode, 1);
    // Just the first output line is compared, which is the row for the manifest that could not be
    // read.
    EXPECT_EQ(missing.out.substr(0, missing.out.find('\n')), ProgramText("ERROR\t" + path + ".none(无法读取)"));
}

// A manifest that checks nothing prints no row and fails, so that a
// pipeline does not take it for a clean install.
TEST_F(CheckerTest, NoChecksPrintsNothingAndFails)
{
    // The declaration alone is readable but asks for no check. The status is 2 and not 1, which
    // tells this apart from a check that found errors.
    const std::string path = manifest("<?xml version='1.0'?>\r\n");
    const auto r = RunProcess(kChecker, { tree.rootText(), path });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessarin-check: nothing checked: " + path + " holds no line the reader checks\n");
}

TEST(CheckerUsage, BadArgumentsExitTwo)
{
    // In order: no arguments, one too few, one too many, an unknown option and an empty manifest
    // name.
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "root" },
        { "a", "b", "c" },
        { "--bogus", "a", "b" },
        { "root", "" },
    };
    for (const auto &args : cases) {
        const auto r = RunProcess(kChecker, args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tessarin-check"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    const auto help = RunProcess(kChecker, { "--help" });
    EXPECT_EQ(help.exitCode, 0);
    // With a start position of 0, rfind can match just at the beginning, so this is a prefix test.
    // Requested help goes to standard output, whereas the usage after an error goes to standard
    // error.
    EXPECT_EQ(help.out.rfind("usage: tessarin-check", 0), 0u);
}

// A usage error says in its first line what is wrong and how to mend it, then
// gives the usage lines and where the help is: a few lines, not the whole help
// above the reason. FILE and FOLDER stand for a manifest and a folder that exist.
TEST(CheckerUsage, ErrorsSayWhatIsWrongInOneLine)
{
    TempTree tree;
    tree.folder("root");
    const std::string file = tree.file("m.xml", "<fileName>a</fileName>\n").string();
    const std::string folder = (tree.root() / "root").string();
    // Each pair holds the arguments and the first error line without its program prefix. An option
    // close to a known one gets a suggestion, even when it carries a value or has one dash, while
    // --bogus gets none. The swapped cases need the two paths to be real, as the message depends
    // on what they are.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        { { "--fromat", "json", "FOLDER", "FILE" }, "unknown option --fromat; did you mean --format?" },
        { { "--fromat=json", "FOLDER", "FILE" }, "unknown option --fromat=json; did you mean --format?" },
        { { "--genrate", "FOLDER" }, "unknown option --genrate; did you mean --generate?" },
        { { "-strict", "FOLDER", "FILE" }, "unknown option -strict; did you mean --strict?" },
        { { "--bogus", "FOLDER", "FILE" }, "unknown option --bogus" },
        { { "FOLDER", "FILE", "extra" }, "unexpected argument 'extra' (after ROOT and MANIFEST)" },
        { { "--list", "FOLDER", "FILE", "extra" }, "unexpected argument 'extra' (after ROOT and LIST)" },
        { { "--generate", "FOLDER", "extra" }, "unexpected argument 'extra' (--generate takes ROOT only)" },
        { {}, "missing ROOT and MANIFEST" },
        { { "FOLDER" }, "missing MANIFEST after ROOT" },
        { { "--list", "FOLDER" }, "missing LIST after ROOT" },
        { { "--generate" }, "missing ROOT after --generate" },
        { { "FOLDER", "FILE", "--format" }, "--format needs a FORMAT" },
        { { "--generate", "FOLDER", "-o" }, "-o needs a FILE" },
        { { "--output", "out.xml", "FOLDER", "FILE" }, "--output applies only to --generate" },
        { { "--generate", "--strict", "FOLDER" }, "--strict does not apply to --generate" },
        { { "FILE", "FOLDER" }, "ROOT is a file and MANIFEST a folder: swapped?" },
        { { "--list", "FILE", "FOLDER" }, "ROOT is a file and LIST a folder: swapped?" },
    };
    for (const auto &[given, firstLine] : cases) {
        std::vector<std::string> args;
        // Just an argument that equals FILE or FOLDER as a whole is replaced; the expected texts
        // keep these words.
        for (const std::string &arg : given)
            args.push_back(arg == "FILE" ? file : arg == "FOLDER" ? folder : arg);
        const auto r = RunProcess(kChecker, args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(given);
        EXPECT_EQ(r.out, "") << testing::PrintToString(given);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tessarin-check: " + firstLine) << r.err;
        // The text compared is 22 characters long, trailing blank included. If there were no
        // newline, npos + 1 would wrap to 0 and the comparison would fail without substr throwing.
        EXPECT_EQ(r.err.substr(r.err.find('\n') + 1, 22), "usage: tessarin-check ") << r.err;
        EXPECT_NE(r.err.find("\nTry 'tessarin-check --help' for more.\n"), std::string::npos) << r.err;
        // The reason and the closing hint take two lines, which leaves at most three for the
        // usage.
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 5) << r.err;
    }
}

TEST(CheckerUsage, VersionIsTheProjectsAndHelpNamesTheReference)
{
    // --version wins over whatever else is on the line, as --help does.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> {
             { "--version" }, { "--version", "root", "manifest" }, { "--format=json", "--version" } }) {
        // The names root and manifest need not exist, since the version is printed without
        // checking anything.
        const auto r = RunProcess(kChecker, args);
        EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(args);
        EXPECT_EQ(r.out, std::string("tessarin-check ") + kProjectVersion + "\n") << testing::PrintToString(args);
        EXPECT_EQ(r.err, "");
    }
    const auto help = RunProcess(kChecker, { "--help" });
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    // man tessarin-check, or on Windows the page beside the program.
    EXPECT_NE(help.out.find(CheckerSystemHelp().reference), std::string::npos) << help.out;
}

TEST(CheckerUsage, DoubleDashEndsOptions)
{
    TempTree tree;
    // The manifest lies in the root and lists itself, so one file serves as both input and checked
    // file, and the total is 1.
    tree.file("-m.xml", "<fileName>-m.xml</fileName>\n");
    const auto r = RunProcess(kChecker, { "--", tree.rootText(), (tree.root() / "-m.xml").string() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, ProgramText("OK\t\\\\-m.xml\n共检查文件数为：1\n"));
}

} // namespace
} // namespace tessarin::test
