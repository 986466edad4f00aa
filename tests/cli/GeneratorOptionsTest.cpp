// --generate over real trees with links and parts to leave out: what it
// prints, what it refuses, and what a check of its manifest then finds.
#include "RunProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
const std::string kHead = "<?xml version='1.0'?>\r\n";
const std::string kLoop = ": a link leads back to a folder that holds it, so the tree has no end; --exclude leaves it"
                          " out, --no-follow every link to a folder";

// Checks root against a manifest text; returns the run.
ProcessResult checkAgainst(const TempTree &root, const std::string &manifest, std::vector<std::string> options = {})
{
    TempTree manifests;
    options.push_back(root.rootText());
    options.push_back(manifests.file("m.xml", manifest).string());
    return RunProcess(kChecker, options);
}

// Checking root against the manifest passes every check.
void expectChecksClean(const TempTree &root, const std::string &manifest)
{
    const auto checked = checkAgainst(root, manifest);
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    EXPECT_EQ(checked.out.find("ERROR"), std::string::npos) << checked.out;
}

// A tree with every kind of link: back to a parent, to a sibling folder, to
// a file, and one whose target is missing.
void linkedTree(const TempTree &tree)
{
    tree.file("bin/demo.exe");
    tree.file("lib/core.so");
    tree.symlink("bin/alias.exe", "demo.exe");
    tree.symlink("bin/lib", "../lib");
    tree.symlink("bin/dead", "nowhere");
    tree.symlink("lib/build/Debug+Asserts", "..");
}

// Every loop is named, each on its line, with the way round it; nothing is
// printed.
TEST(GeneratorLinks, EveryLoopNamedWithTheOptionsThatAvoidIt)
{
    TempTree tree;
    linkedTree(tree);
    tree.symlink("bin/up", "..");
    const auto r = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
        "tessarin-check: " + tree.rootText() + "/bin/lib/build/Debug+Asserts" + kLoop + "\n"
            + "tessarin-check: " + tree.rootText() + "/bin/up" + kLoop + "\n" + "tessarin-check: " + tree.rootText()
            + "/lib/build/Debug+Asserts" + kLoop + "\n"
            + "tessarin-check: 3 paths the manifest cannot describe; no manifest written\n");
}

// Not followed, a link to a folder gets no line, and the count of the folder
// holding it stays right: a count follows links, and a link to a folder is a
// folder to it. A link to a file stays a file, a dangling one counts.
TEST(GeneratorLinks, NoFollowLeavesOutLinksToFoldersAndChecksClean)
{
    TempTree tree;
    linkedTree(tree);
    const auto r = RunProcess(kChecker, { "--generate", "--no-follow", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
        kHead
            + "<FolerName name='bin' count='3'>\r\n<fileName>alias.exe</fileName>\r\n"
              "<fileName>demo.exe</fileName>\r\n</folerName>\r\n"
              "<FolerName name='lib' count='1'>\r\n<fileName>core.so</fileName>\r\n"
              "<FolerName name='build' count='0'>\r\n</folerName>\r\n</folerName>\r\n");
    EXPECT_EQ(r.err,
        "tessarin-check: warning: 1 entry that is neither a file nor a folder (socket, device, FIFO, "
        "broken link) left out of the file lines; each still counts in its folder's file count\n");
    expectChecksClean(tree, r.out);
}

// Followed, the link to the sibling is listed as the folder it leads to;
// excluding the loop by its path, or by a pattern of its name, lets the rest
// through.
TEST(GeneratorLinks, ExcludedLoopLetsTheFollowedLinksThrough)
{
    TempTree tree;
    linkedTree(tree);
    const std::string expected = kHead
        + "<FolerName name='bin' count='3'>\r\n<fileName>alias.exe</fileName>\r\n"
          "<fileName>demo.exe</fileName>\r\n<FolerName name='lib' count='1'>\r\n<fileName>core.so</fileName>\r\n"
          "<FolerName name='build' count='0'>\r\n</folerName>\r\n</folerName>\r\n</folerName>\r\n"
          "<FolerName name='lib' count='1'>\r\n<fileName>core.so</fileName>\r\n"
          "<FolerName name='build' count='0'>\r\n</folerName>\r\n</folerName>\r\n";
    for (const std::vector<std::string> &excludes :
        { std::vector<std::string> { "--exclude", "lib/build/Debug+Asserts", "--exclude=bin/lib/build/Debug*" },
            std::vector<std::string> { "--exclude", "Debug+*" },
            std::vector<std::string> { "--exclude", "*/Debug+Asserts/" },
            std::vector<std::string> {
                "--exclude", "./bin\\lib/build/Debug+Asserts", "--exclude", "/lib/*/Debug+Asserts" } }) {
        std::vector<std::string> args = { "--generate" };
        args.insert(args.end(), excludes.begin(), excludes.end());
        args.push_back(tree.rootText());
        const auto r = RunProcess(kChecker, args);
        EXPECT_EQ(r.exitCode, 0) << excludes[1] << r.err;
        EXPECT_EQ(r.out, expected) << excludes[1];
        expectChecksClean(tree, r.out);
    }
}

// A left-out folder takes everything below it; a left-out file takes the
// count of its folder, which would count it, so a check passes whether the
// file is there or not. A pattern that leaves out nothing is told.
TEST(GeneratorExcludes, PathAndPatternLeaveOutWhatTheyMatch)
{
    TempTree tree;
    tree.file("app.exe");
    tree.file("bin/demo.exe");
    tree.file("bin/demo.log");
    tree.file("bin/cache/a.bin");
    tree.file("share/doc/readme.txt");
    tree.file("share/log/x.txt");
    tree.file("share/log.txt");
    const auto r = RunProcess(kChecker,
        { "--generate", "--exclude", "*.log", "--exclude", "bin/cache", "--exclude", "log/", "--exclude", "*.tmp",
            tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
        kHead
            + "<fileName>app.exe</fileName>\r\n"
              "<FolerName name=\"bin\">\r\n<fileName>demo.exe</fileName>\r\n</folerName>\r\n"
              "<FolerName name='share' count='1'>\r\n<fileName>log.txt</fileName>\r\n"
              "<FolerName name='doc' count='1'>\r\n<fileName>readme.txt</fileName>\r\n</folerName>\r\n"
              "</folerName>\r\n");
    EXPECT_EQ(r.err,
        "tessarin-check: warning: --exclude *.tmp matches nothing in the tree\n"
        "tessarin-check: warning: "
            + tree.rootText()
            + "/bin: holds files --exclude leaves out, so its line gets no file count (a count counts"
              " every file)\n");
    EXPECT_EQ(checkAgainst(tree, r.out).exitCode, 0);
    std::filesystem::remove(tree.root() / "bin/demo.log");
    std::filesystem::remove_all(tree.root() / "bin/cache");
    expectChecksClean(tree, r.out);
}

// A folder whose name holds a double quote has no line without a count: it
// keeps its count, which counts the left-out file as the check will.
TEST(GeneratorExcludes, DoubleQuotedFolderNameKeepsItsCount)
{
    TempTree tree;
    tree.file("say \"hi\"/a.txt");
    tree.file("say \"hi\"/a.log");
    const auto r = RunProcess(kChecker, { "--generate", "--exclude", "*.log", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.out, kHead + "<FolerName name='say \"hi\"' count='2'>\r\n<fileName>a.txt</fileName>\r\n</folerName>\r\n");
    EXPECT_EQ(r.err,
        "tessarin-check: warning: " + tree.rootText()
            + "/say \"hi\": a '\"' in the name leaves its line no form without a count, so the count still"
              " counts the files --exclude leaves out\n");
    EXPECT_EQ(checkAgainst(tree, r.out).exitCode, 0);
}

// A name the format cannot carry is refused, unless it is left out.
TEST(GeneratorExcludes, LeavesOutANameTheFormatCannotCarry)
{
    TempTree tree;
    tree.file("ok/fine.txt");
    tree.folder("ok/it's");
    tree.file("a\\b.txt");
    const auto refused = RunProcess(kChecker, { "--generate", tree.rootText() });
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err,
        "tessarin-check: " + tree.rootText()
            + "/a\\b.txt: a \"\\\" in a name is read as a folder separator\n"
              "tessarin-check: "
            + tree.rootText()
            + "/ok/it's: a \"'\" in a folder name ends the name early\n"
              "tessarin-check: 2 paths the manifest cannot describe; no manifest written\n");
    const auto r = RunProcess(kChecker, { "--generate", "--exclude", "it's", "--exclude", "a?b.txt", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kHead + "<FolerName name='ok' count='1'>\r\n<fileName>fine.txt</fileName>\r\n</folerName>\r\n");
}

// The root's count is the first line; its empty name enters no folder, so
// every other row is as without it, and a stray file at the root is found.
TEST(GeneratorRootCount, CountsTheRootAndCatchesAStrayFile)
{
    TempTree tree;
    tree.file("app.exe");
    tree.file("app.cfg");
    tree.file("bin/demo.exe");
    const auto plain = RunProcess(kChecker, { "--generate", tree.rootText() });
    const auto r = RunProcess(kChecker, { "--generate", "--count-root", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kHead + "<FolerName name='' count='2'/>\r\n" + plain.out.substr(kHead.size()));
    const auto clean = checkAgainst(tree, r.out);
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out,
        "OK\t\\(文件个数)\nOK\t\\\\app.cfg\nOK\t\\\\app.exe\nOK\t\\bin(文件个数)\nOK\t\\bin\\demo.exe\n"
        "共检查文件数为：5\n");

    // The line draws no note.
    EXPECT_EQ(checkAgainst(tree, r.out, { "--strict" }).exitCode, 0);

    tree.file("stray.dll");
    EXPECT_EQ(checkAgainst(tree, plain.out).exitCode, 0); // without it, the stray passes unseen
    const auto stray = checkAgainst(tree, r.out);
    EXPECT_EQ(stray.exitCode, 1);
    EXPECT_EQ(stray.out.substr(0, stray.out.find('\n')), "ERROR\t\\(文件个数)");
    EXPECT_NE(stray.err.find("\\(文件个数): not listed in the manifest: stray.dll"), std::string::npos) << stray.err;
}

// With a root file left out, the root gets no count, as any other folder.
TEST(GeneratorRootCount, RootWithALeftOutFileGetsNoCount)
{
    TempTree tree;
    tree.file("app.exe");
    tree.file("app.log");
    const auto r = RunProcess(kChecker, { "--generate", "--count-root", "--exclude", "*.log", tree.rootText() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kHead + "<fileName>app.exe</fileName>\r\n");
    EXPECT_EQ(r.err,
        "tessarin-check: warning: " + tree.rootText()
            + ": holds files --exclude leaves out, so its line gets no file count (a count counts every"
              " file)\n");
}

struct UsageCase {
    const char *name;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const UsageCase &c, std::ostream *out)
{
    *out << c.name;
}

class GeneratorOptionUsage : public testing::TestWithParam<UsageCase> { };

TEST_P(GeneratorOptionUsage, RefusedWithTheReason)
{
    const auto r = RunProcess(kChecker, GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tessarin-check: " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Options, GeneratorOptionUsage,
    testing::Values(
        UsageCase { "ExcludeInACheck", { "--exclude", "x", "root", "m.xml" }, "--exclude applies only to --generate" },
        UsageCase {
            "NoFollowInAList", { "--list", "--no-follow", "root", "l.txt" }, "--no-follow applies only to --generate" },
        UsageCase {
            "CountRootInACheck", { "root", "m.xml", "--count-root" }, "--count-root applies only to --generate" },
        UsageCase {
            "ContentInAList", { "--list", "--content", "root", "l.txt" }, "--content applies only to --generate" },
        UsageCase { "ExcludeWithoutPattern", { "--generate", "root", "--exclude" }, "--exclude needs a PATTERN" },
        UsageCase { "ExcludeOfNothing", { "--generate", "--exclude=./", "root" },
            "--exclude \"./\": the PATTERN names no entry below ROOT (a name such as \"*.log\", or a path "
            "such as \"a/b\")" }),
    [](const testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
