// The checker and the generator over folders the platform refuses, met for real.
#include "RefusedTree.h"
#include "RunProcess.h"
#include "TempTree.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
using std::filesystem::perms;

// A plain name and a pattern in a folder that can be listed but not searched
// answer alike; in one that can be searched but not listed, the name passes.
TEST(RefusedFoldersChecker, ManifestAndListAnswerAlike)
{
    const RefusedTree refused;
    if (!refused.bound())
        GTEST_SKIP() << RefusedTree::SkipReason();
    TempTree manifests;
    // The folder listed shows its names but lets none be reached, so both its rows fail; searched
    // lets a.txt be reached, but its names cannot be read to match a*. That makes 3 errors in 4
    // rows.
    const auto checked = RunProcess(kChecker,
        { refused.rootText(),
            manifests
                .file("Test.xml",
                    "<fileName>listed\\a.txt</fileName>\r\n<fileName>listed\\b*.txt</fileName>\r\n"
                    "<fileName>searched\\a.txt</fileName>\r\n<fileName>searched\\a*</fileName>\r\n")
                .string() });
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out,
        "ERROR\t\\\\listed\\a.txt\nERROR\t\\\\listed\\b*.txt\nOK\t\\\\searched\\a.txt\nERROR\t\\\\searched\\a*\n"
        "共检查文件数为：4\n其中共有3处错误，请仔细检查。\n");
    const auto listed = RunProcess(kChecker,
        { "--list", refused.rootText(),
            manifests.file("list.txt", "listed/a.txt\nlisted/b*.txt\nsearched/a.txt\n").string() });
    EXPECT_EQ(listed.exitCode, 1);
    // Cuts the output at the first character of the summary, which no row holds. A list's rows
    // keep the slashes as written.
    EXPECT_EQ(listed.out.substr(0, listed.out.find("共")),
        "ERROR\t\\listed/a.txt\nERROR\t\\listed/b*.txt\nOK\t\\searched/a.txt\n");
}

struct RefusedGeneration {
    const char *name;
    std::function<void(const TempTree &)> make;
    std::string badPath; // below the root; empty when the generation succeeds
    std::string reason;
    std::string otherPath = {}; // a second path refused, with its reason
    std::string otherReason = {};
    bool content = false; // generated with --content
};

// GoogleTest prints a case through this; without it a failure would show the struct's bytes.
void PrintTo(const RefusedGeneration &c, std::ostream *out)
{
    *out << c.name;
}

void closeTo(const TempTree &tree, const char *folder, perms mode)
{
    // The replace option sets exactly this mode, so group and others lose theirs as well. Close a
    // folder only after filling it, since making a file in it needs write and search permission.
    std::filesystem::permissions(tree.root() / folder, mode, std::filesystem::perm_options::replace);
}

class RefusedFoldersGenerator : public testing::TestWithParam<RefusedGeneration> { };

// A manifest must read back to OK rows only, so what the check would find
// unreachable stops the generation, naming it.
TEST_P(RefusedFoldersGenerator, StopsAtWhatItCannotReach)
{
    if (!PermissionsBind())
        GTEST_SKIP() << RefusedTree::SkipReason();
    const RefusedGeneration &c = GetParam();
    TempTree tree;
    c.make(tree);
    std::vector<std::string> args { "--generate", tree.rootText() };
    if (c.content)
        args.emplace_back("--content");
    const auto r = RunProcess(kChecker, args);
    if (c.badPath.empty()) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        TempTree manifests;
        // Checks the manifest just generated against the same tree; exit code 0 means no ERROR
        // row. It is saved in another tree so that the one it describes does not change.
        const auto checked = RunProcess(kChecker, { tree.rootText(), manifests.file("m.xml", r.out).string() });
        EXPECT_EQ(checked.exitCode, 0) << checked.out;
        return;
    }
    // A refused generation exits with 2, unlike the 1 of a check with ERROR rows, and leaves
    // standard output empty, so no part of a manifest can pass for a whole one.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // A single refused path ends its own line with the closing words; two get a line each and a
    // last line with the total.
    if (c.otherPath.empty()) {
        EXPECT_EQ(r.err,
            "tessarin-check: " + tree.rootText() + "/" + c.badPath + ": " + c.reason + "; no manifest written\n");
        return;
    }
    // Every path refused is named.
    EXPECT_EQ(r.err,
        "tessarin-check: " + tree.rootText() + "/" + c.badPath + ": " + c.reason
            + "\ntessarin-check: " + tree.rootText() + "/" + c.otherPath + ": " + c.otherReason
            + "\ntessarin-check: 2 paths the manifest cannot describe; no manifest written\n");
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedFoldersGenerator,
    testing::Values(RefusedGeneration { "ListedOnly",
                        [](const TempTree &t) {
                            t.file("x/a.txt");
                            // Read without search: x shows the name a.txt, but the file behind it
                            // cannot be reached, so the file is named and not the folder.
                            closeTo(t, "x", perms::owner_read | perms::owner_write);
                        },
                        "x/a.txt", "cannot be reached: Permission denied" },
        RefusedGeneration { "SearchedOnly",
            [](const TempTree &t) {
                t.file("x/a.txt");
                // Search without read: the names stay hidden, so the folder itself is named.
                closeTo(t, "x", perms::owner_write | perms::owner_exec);
            },
            "x", "cannot be listed: Permission denied" },
        RefusedGeneration { "Neither",
            [](const TempTree &t) {
                t.file("x/a.txt");
                closeTo(t, "x", perms::none);
            },
            "x", "cannot be listed: Permission denied" },
        RefusedGeneration { "LinkIntoARefusedFolder",
            [](const TempTree &t) {
                t.file("z/a.txt");
                // The target is resolved from x, so the link leads to z/a.txt. The link itself is
                // seen, but following it needs search permission on z. Both are told, x/link
                // before z.
                t.symlink("x/link", "../z/a.txt");
                closeTo(t, "z", perms::none);
            },
            "x/link", "cannot be reached: Permission denied", "z", "cannot be listed: Permission denied" },
        RefusedGeneration { "EmptyAndListedOnly",
            [](const TempTree &t) {
                t.folder("x");
                // The same mode as in ListedOnly, but with no entry to reach, nothing is refused.
                closeTo(t, "x", perms::owner_read | perms::owner_write);
            },
            "", "" },
        // A file's content is read only when asked for.
        RefusedGeneration { "UnreadableFileNamesOnly",
            [](const TempTree &t) {
                t.file("x/a.txt");
                // Mode none on the file stops its bytes from being read, not the file from being
                // found through x.
                t.file("x/locked.dll", "abc", perms::none);
            },
            "", "" },
        RefusedGeneration { "UnreadableFileWithContent",
            [](const TempTree &t) {
                t.file("x/a.txt");
                t.file("x/locked.dll", "abc", perms::none);
            },
            "x/locked.dll", "cannot be read: Permission denied", "", "", true },
        RefusedGeneration { "UnreadableFilesWithContent",
            [](const TempTree &t) {
                t.file("z/b.dll", "abc", perms::none);
                // Made after z/b.dll yet expected first, and refused although it has no bytes.
                // m.txt can be read and is not named.
                t.file("a.dll", "", perms::none);
                t.file("m.txt");
            },
            "a.dll", "cannot be read: Permission denied", "z/b.dll", "cannot be read: Permission denied", true }),
    [](const testing::TestParamInfo<RefusedGeneration> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
