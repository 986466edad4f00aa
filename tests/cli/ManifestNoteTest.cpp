// The checker tells what a manifest checks less than it seems to, and what
// the root is when it is no folder; --strict makes those a failure.
#include "RunProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// Runs the checker as a separate process on small trees and manifests built inside each test, then
// compares its exit code and, in nearly every run, its stdout and stderr as exact text. Notes go
// to stderr and change neither the rows nor the plain exit code. With --strict the same input
// gives the same rows, but exit code 2 and one closing stderr line that counts the notes. Input
// that holds nothing to check gives 2 either way, while a root that is no folder gives 1. The
// tests share only the checker's path, so they can run in any order.
const std::string kChecker = TESSARIN_CHECK_PATH;

TEST(ManifestNotes, EachPassedOverLineToldWithItsNumberAndText)
{
    TempTree tree;
    tree.file("bin/a.dll");
    TempTree manifests;
    const std::string manifest = manifests
                                     .file("m.xml",
                                         "<?xml version='1.0'?>\r\n"
                                         "<FolderName name='bin' count='1'>\r\n"
                                         "  <fileName>a.dll</fileName>\r\n"
                                         "</FolderName>\r\n"
                                         "<fileName>bin\\a.dll</fileName>\r\n")
                                     .string();
    const auto r = RunProcess(kChecker, { tree.rootText(), manifest });
    // The rows are those of a reading that never saw the three lines.
    EXPECT_EQ(r.out, "OK\t\\\\bin\\a.dll\n共检查文件数为：1\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err,
        "tessarin-check: " + manifest
            + ": line 2: the reader knows folder lines as <FolerName ...> and </folerName>; this line is passed "
              "over, so the folder is not entered: <FolderName name='bin' count='1'>\n"
              "tessarin-check: "
            + manifest
            + ": line 3: a <fileName> line is read only from the first column; this one is passed over:   "
              "<fileName>a.dll</fileName>\n"
              "tessarin-check: "
            + manifest
            + ": line 4: the reader knows folder lines as <FolerName ...> and </folerName>; this line is passed "
              "over, so the folder is not entered: </FolderName>\n");

    const auto strict = RunProcess(kChecker, { "--strict", tree.rootText(), manifest });
    EXPECT_EQ(strict.out, r.out);
    EXPECT_EQ(strict.exitCode, 2);
    // The strict run is expected to repeat the plain run's stderr and then add to it, so cutting
    // off that length leaves just the added line. A strict stderr shorter than the plain one makes
    // substr throw, which also fails the test.
    EXPECT_EQ(strict.err.substr(r.err.size()), "tessarin-check: --strict: 3 manifest notes\n");
}

// A count in double quotes checks nothing, so the extra file would pass unseen.
TEST(ManifestNotes, CountNotReadFailsStrict)
{
    TempTree tree;
    tree.file("bin/a.dll");
    tree.file("bin/extra.dll");
    TempTree manifests;
    // Only the count is lost here: the folder is still entered, as the row \bin\a.dll shows. bin
    // holds two files against a count of 1, so a count that was read would add an ERROR row and
    // change the exit code.
    const std::string manifest = manifests
                                     .file("m.xml",
                                         "<FolerName name=\"bin\" count=\"1\">\r\n"
                                         "<fileName>a.dll</fileName>\r\n"
                                         "</folerName>\r\n")
                                     .string();
    const auto r = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(r.out, "OK\t\\bin\\a.dll\n共检查文件数为：1\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err,
        "tessarin-check: " + manifest
            + ": line 1: a folder's count is read only between single quotes at the end of the line (count='N'); "
              "this one is not checked: <FolerName name=\"bin\" count=\"1\">\n");
    const auto strict = RunProcess(kChecker, { "--strict", tree.rootText(), manifest });
    EXPECT_EQ(strict.out, r.out);
    EXPECT_EQ(strict.exitCode, 2);
    // A single note takes the singular wording.
    EXPECT_EQ(strict.err.substr(r.err.size()), "tessarin-check: --strict: 1 manifest note\n");
}

// A manifest indented throughout: a few notes of the kind, then how many more;
// --strict counts every one.
TEST(ManifestNotes, ManyOfAKindToldOnceWithTheirNumber)
{
    TempTree tree;
    tree.file("a.dll");
    std::string content;
    for (int i = 0; i < 256; ++i)
        content += "  <fileName>f" + std::to_string(i) + ".dll</fileName>\n";
    content += "<fileName>a.dll</fileName>\n<FolerName name=\"x\" count=\"1\">\n";
    TempTree manifests;
    const std::string manifest = manifests.file("m.xml", content).string();
    const auto r = RunProcess(kChecker, { tree.rootText(), manifest });
    EXPECT_EQ(r.exitCode, 0);
    // Of the three spaces at the end, one belongs to the message and two are the quoted line's own
    // indentation.
    const std::string indented = ": a <fileName> line is read only from the first column; this one is passed over:   ";
    EXPECT_EQ(r.err,
        "tessarin-check: " + manifest + ": line 1" + indented + "<fileName>f0.dll</fileName>\n" + "tessarin-check: "
            + manifest + ": line 2" + indented + "<fileName>f1.dll</fileName>\n" + "tessarin-check: " + manifest
            + ": line 3" + indented + "<fileName>f2.dll</fileName>\n" + "tessarin-check: " + manifest
            + ": line 258: a folder's count is read only between single quotes at the end of the line (count='N'); "
              "this one is not checked: <FolerName name=\"x\" count=\"1\">\n"
            + "tessarin-check: " + manifest
            + ": ... and 253 more lines like it (<fileName> not in the first column)\n");
    const auto strict = RunProcess(kChecker, { "--strict", tree.rootText(), manifest });
    EXPECT_EQ(strict.exitCode, 2);
    // The strict total is 256 + 1 = 257, including the 253 notes that were not printed one by one.
    EXPECT_EQ(strict.err.substr(r.err.size()), "tessarin-check: --strict: 257 manifest notes\n");
}

// list selects --list, which also decides the wording expected; content is the whole input file.
struct EmptyCase {
    const char *name;
    bool list;
    std::string content;
};

// Nothing checked fails with or without --strict, for a manifest and a list.
TEST(NothingChecked, EmptyOrAllIgnoredExitsTwo)
{
    const std::vector<EmptyCase> cases = {
        { "EmptyManifest", false, "" },
        { "OnlyIgnoredLines", false, "<?xml version='1.0'?>\r\n<manifest>\r\n</manifest>\r\n" },
        { "EmptyList", true, "" },
        { "BlankList", true, "\n  \n\t\n" },
    };
    TempTree tree;
    for (const EmptyCase &c : cases) {
        TempTree files;
        const std::string path = files.file("input", c.content).string();
        for (const bool strict : { false, true }) {
            std::vector<std::string> args;
            if (strict)
                args.emplace_back("--strict");
            if (c.list)
                args.emplace_back("--list");
            args.insert(args.end(), { tree.rootText(), path });
            const auto r = RunProcess(kChecker, args);
            EXPECT_EQ(r.exitCode, 2) << c.name << strict;
            EXPECT_EQ(r.out, "") << c.name;
            // The exact match also shows that the XML declaration and the <manifest> lines draw no
            // notes, and that --strict adds no line of its own here.
            EXPECT_EQ(r.err,
                "tessarin-check: nothing checked: " + path
                    + (c.list ? " holds no path\n" : " holds no line the reader checks\n"))
                << c.name;
        }
    }
}

TEST(RootDiagnostic, OneLineBeforeTheRowsWhenTheRootIsNoFolder)
{
    TempTree tree;
    const std::string file = tree.file("file.txt").string();
    const std::string missing = (tree.root() / "none").string();
    const std::string manifest = tree.file("m.xml", "<fileName>a.dll</fileName>\r\n").string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        { missing, "missing" },
        { file, "not a folder: file found" },
    };
    for (const auto &[root, why] : cases) {
        const auto r = RunProcess(kChecker, { root, manifest });
        EXPECT_EQ(r.exitCode, 1);
        // The root's state adds no row and leaves the exit code at 1, as for an ordinary missing
        // file. The summary has an empty line where the other tests have the total.
        EXPECT_EQ(r.out, "ERROR\t\\\\a.dll\n\n其中共有1处错误，请仔细检查。\n");
        // Only the first line is compared, which pins the root message ahead of the file's own
        // error. Without a newline, npos + 1 wraps to 0 and the empty result fails the comparison.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "tessarin-check: root " + root + ": " + why + "\n");
    }
    // A folder draws nothing.
    EXPECT_EQ(RunProcess(kChecker, { tree.rootText(), manifest }).err, "tessarin-check: ERROR \\\\a.dll: missing\n");
}

} // namespace
} // namespace tessarin::test
