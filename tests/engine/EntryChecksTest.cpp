// The four entry checks on a real tree, and their handling of failing probes.
#include "EngineHarness.h"
#include "PlatformError.h"
#include "TempTree.h"

#include <cerrno>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

enum class Check { File, Folder, FileCount, FolderCount };

struct EntryCase
{
    const char *name;
    Check check;
    std::string relative; // below the root, with "\" separators
    std::int16_t expected;
    ShownRow row;
    std::string reason; // ShortReason of the row's reason; "" for none
};

void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

// bin: two files, a dot file, a broken link, a link to a file, a link to a
// folder, and a folder; empty: nothing; odd: a link to itself and a FIFO.
class EntryChecksTest : public testing::TestWithParam<EntryCase>
{
protected:
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("bin/core.dll");
        tree.file("bin/.hidden");
        tree.file("bin/[ab].txt");
        tree.symlink("bin/broken", "nowhere");
        tree.symlink("bin/link.dll", "core.dll");
        tree.symlink("bin/linkdir", "sub");
        tree.folder("bin/sub");
        tree.folder("empty");
        tree.folder("onlydirs.d/x.d");
        tree.symlink("odd/loop", "loop");
        ASSERT_EQ(::mkfifo((tree.root() / "odd/pipe").c_str(), 0600), 0);
    }

    TempTree tree;
    EngineHarness harness;
};

TEST_P(EntryChecksTest, RecordsOneRow)
{
    const EntryCase &c = GetParam();
    harness.engine.Ledger().SetRootPath(tree.rootText());
    const std::string path = tree.rootText() + "\\" + c.relative;
    switch (c.check) {
    case Check::File:
        harness.engine.CheckFile(path);
        break;
    case Check::Folder:
        harness.engine.CheckFolder(path);
        break;
    case Check::FileCount:
        harness.engine.CheckFileCount(path, c.expected);
        break;
    case Check::FolderCount:
        harness.engine.CheckFolderCount(path, c.expected);
        break;
    }
    EXPECT_EQ(harness.rows(), std::vector<ShownRow>{c.row});
    EXPECT_EQ(harness.reasons(), std::vector<std::string>{c.reason});
}

// bin lists 8 entries: 6 count as files (the broken link included), 2 as folders.
INSTANTIATE_TEST_SUITE_P(
    Probes, EntryChecksTest,
    testing::Values(
        EntryCase{"FileExists", Check::File, R"(bin\demo.exe)", 0, {"OK", R"(\bin\demo.exe)"}, ""},
        EntryCase{"FileMissing", Check::File, R"(bin\none.exe)", 0, {"ERROR", R"(\bin\none.exe)"}, "missing"},
        EntryCase{"FileCaseDiffers", Check::File, R"(bin\DEMO.EXE)", 0, {"ERROR", R"(\bin\DEMO.EXE)"}, "case-differs demo.exe"},
        EntryCase{"DotFileIsOrdinary", Check::File, R"(bin\.hidden)", 0, {"OK", R"(\bin\.hidden)"}, ""},
        EntryCase{"FolderIsNoFile", Check::File, R"(bin\sub)", 0, {"ERROR", R"(\bin\sub)"}, "not-a-file folder"},
        EntryCase{"LinkToFileIsFile", Check::File, R"(bin\link.dll)", 0, {"OK", R"(\bin\link.dll)"}, ""},
        EntryCase{"LinkToFolderIsNoFile", Check::File, R"(bin\linkdir)", 0, {"ERROR", R"(\bin\linkdir)"}, "not-a-file link-to-folder"},
        EntryCase{"BrokenLinkIsNoFile", Check::File, R"(bin\broken)", 0, {"ERROR", R"(\bin\broken)"}, "dangling-link"},
        EntryCase{"FileBelowAFile", Check::File, R"(bin\demo.exe\x)", 0, {"ERROR", R"(\bin\demo.exe\x)"}, "missing (a part of the path is not a folder)"},
        EntryCase{"StarMatches", Check::File, R"(bin\*.dll)", 0, {"OK", R"(\bin\*.dll)"}, ""},
        EntryCase{"QuestionMarkMatchesOne", Check::File, R"(bin\demo.e?e)", 0, {"OK", R"(\bin\demo.e?e)"}, ""},
        EntryCase{"QuestionMarkNeedsOne", Check::File, R"(bin\demo.exe?)", 0, {"ERROR", R"(\bin\demo.exe?)"}, "missing (no regular file matches the pattern)"},
        EntryCase{"PatternMatchingOnlyFoldersFails", Check::File, R"(bin\su*)", 0, {"ERROR", R"(\bin\su*)"}, "missing (no regular file matches the pattern)"},
        EntryCase{"PatternInMissingFolder", Check::File, R"(nope\*)", 0, {"ERROR", R"(\nope\*)"}, "missing (the folder it would be in is missing)"},
        EntryCase{"PatternCaseSensitive", Check::File, R"(bin\*.DLL)", 0, {"ERROR", R"(\bin\*.DLL)"}, "missing (no regular file matches the pattern)"},
        EntryCase{"BracketsAreLiteral", Check::File, R"(bin\[ab].txt)", 0, {"OK", R"(\bin\[ab].txt)"}, ""},
        EntryCase{"BracketsInPatternAreLiteral", Check::File, R"(bin\[d]emo.ex?)", 0, {"ERROR", R"(\bin\[d]emo.ex?)"}, "missing (no regular file matches the pattern)"},
        EntryCase{"WildcardBeforeLastComponentIsLiteral", Check::File, R"(b*\demo.exe)", 0,
                  {"ERROR", R"(\b*\demo.exe)"}, "missing (the folder it would be in is missing)"},
        EntryCase{"FolderExists", Check::Folder, "bin", 0, {"OK", R"(\bin)"}, ""},
        EntryCase{"FolderThroughLink", Check::Folder, R"(bin\linkdir)", 0, {"OK", R"(\bin\linkdir)"}, ""},
        EntryCase{"FolderIsAFile", Check::Folder, R"(bin\demo.exe)", 0, {"ERROR", R"(\bin\demo.exe)"}, "not-a-folder file"},
        EntryCase{"FolderMissing", Check::Folder, "none", 0, {"ERROR", R"(\none)"}, "missing"},
        EntryCase{"FileCountEqual", Check::FileCount, "bin", 6, {"OK", R"(\bin)" + S}, ""},
        EntryCase{"FileCountOneMore", Check::FileCount, "bin", 7, {"ERROR", R"(\bin)" + S}, "count-differs 7/6"},
        EntryCase{"FileCountOneLess", Check::FileCount, "bin", 5, {"ERROR", R"(\bin)" + S}, "count-differs 5/6"},
        EntryCase{"FileCountEmptyFolder", Check::FileCount, "empty", 0, {"OK", R"(\empty)" + S}, ""},
        EntryCase{"FileCountOnlyFolders", Check::FileCount, "onlydirs.d", 0, {"OK", R"(\onlydirs.d)" + S}, ""},
        EntryCase{"FileCountNegative", Check::FileCount, "empty", -1, {"ERROR", R"(\empty)" + S}, "count-differs -1/0"},
        EntryCase{"FileCountMissingFolder", Check::FileCount, "none", 0, {"ERROR", R"(\none)"}, "missing"},
        EntryCase{"FileCountOnAFile", Check::FileCount, R"(bin\demo.exe)", 0, {"ERROR", R"(\bin\demo.exe)"}, "not-a-folder file"},
        EntryCase{"FolderCountEqual", Check::FolderCount, "bin", 2, {"OK", R"(\bin)"}, ""},
        EntryCase{"FolderCountDiffers", Check::FolderCount, "bin", 1, {"ERROR", R"(\bin)"}, "count-differs 1/2"},
        EntryCase{"LinkLoopIsNoFile", Check::File, R"(odd\loop)", 0, {"ERROR", R"(\odd\loop)"},
                  "link-loop (Too many levels of symbolic links)"},
        EntryCase{"FifoIsNoFile", Check::File, R"(odd\pipe)", 0, {"ERROR", R"(\odd\pipe)"}, "not-a-file fifo"},
        EntryCase{"FileInMissingFolder", Check::File, R"(nope\a.dll)", 0, {"ERROR", R"(\nope\a.dll)"},
                  "missing (the folder it would be in is missing)"},
        EntryCase{"NameTooLong", Check::File, "bin\\" + std::string(300, 'x'), 0,
                  {"ERROR", "\\bin\\" + std::string(300, 'x')}, "path-too-long (File name too long)"},
        EntryCase{"FolderIsDanglingLink", Check::Folder, R"(bin\broken)", 0, {"ERROR", R"(\bin\broken)"},
                  "dangling-link"},
        EntryCase{"FolderIsAFifo", Check::Folder, R"(odd\pipe)", 0, {"ERROR", R"(\odd\pipe)"}, "not-a-folder fifo"},
        EntryCase{"FolderCountMissing", Check::FolderCount, "none", 0, {"ERROR", R"(\none)"}, "missing"}),
    [](const testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

struct RelativeCase
{
    std::string root;
    std::string path;
    std::string relative;
};

TEST(RelativePath, DropsAsManyCharactersAsTheRootHas)
{
    const std::vector<RelativeCase> cases = {
        {R"(C:\App)", R"(C:\App\bin\a.dll)", R"(\bin\a.dll)"},
        {R"(C:\App)", R"(D:\Other\x.dll)", R"(er\x.dll)"},
        {"", R"(C:\App\x)", R"(C:\App\x)"},
        {R"(C:\App)", R"(C:\App\)", R"(\)"},
        {"中文", "中文\\x", "\\x"}, // characters, not bytes
    };
    for (const RelativeCase &c : cases) {
        EngineHarness harness;
        harness.engine.Ledger().SetRootPath(c.root);
        harness.engine.CheckFile(c.path);
        EXPECT_EQ(harness.rows(), (std::vector<ShownRow>{{"ERROR", c.relative}})) << c.path;
    }
}

TEST(RelativePath, PathShorterThanRootRaisesAndRecordsNothing)
{
    EngineHarness harness;
    harness.engine.Ledger().SetRootPath(R"(C:\Apps\Demo)");
    EXPECT_THROW(harness.engine.CheckFile(R"(C:\x)"), std::invalid_argument);
    EXPECT_THROW(harness.engine.CheckFileCount(R"(C:\x)", 1), std::invalid_argument);
    EXPECT_TRUE(harness.rows().empty());
}

// Probes that fail instead of answering.
class FailingSearch final : public DirectorySearch
{
public:
    std::string FindFirstFile(const std::string &path) override
    {
        throw PlatformError(PlatformError::Kind::Unreadable, path, EACCES);
    }
};

class UncountableFolder final : public Folder
{
public:
    std::int64_t FilesCount() override { throw PlatformError(PlatformError::Kind::Unreadable, "x", EIO); }
    std::int64_t SubFoldersCount() override { throw PlatformError(PlatformError::Kind::Unreadable, "x", EIO); }
};

class UncountableFileSystem final : public FileSystem
{
public:
    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override
    {
        throw PlatformError(PlatformError::Kind::NotFound, path, ENOENT);
    }
    bool FolderExists(const std::string &) override { return true; }
    std::unique_ptr<Folder> GetFolder(const std::string &) override { return std::make_unique<UncountableFolder>(); }
};

TEST(FailingProbe, RecordsErrorNotOk)
{
    MemoryGrid grid;
    UncountableFileSystem fileSystem;
    FailingSearch search;
    CheckEngine engine(grid, fileSystem, search);
    engine.Ledger().SetRootPath("/r");
    engine.CheckFile(R"(/r\a.dll)");
    engine.CheckFileCount(R"(/r\bin)", 0);
    engine.CheckFolderCount(R"(/r\bin)", 0);
    EXPECT_EQ(engine.Ledger().intOkCount(), 0);
    EXPECT_EQ(engine.Ledger().intErrorCount(), 3);
    EXPECT_EQ(grid.row(1).cells[0].text, R"(\a.dll)");
    EXPECT_EQ(grid.row(2).cells[0].text, R"(\bin)" + S);
    EXPECT_EQ(grid.row(3).cells[0].text, R"(\bin)");
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.row(row).cells[1].text, "ERROR") << row;
    // The error the probe raised is the reason, in the system's words.
    ASSERT_TRUE(grid.row(1).reason && grid.row(2).reason && grid.row(3).reason);
    EXPECT_EQ(ShortReason(*grid.row(1).reason), "not-searchable (Permission denied)");
    EXPECT_EQ(ShortReason(*grid.row(2).reason), "unreadable (Input/output error)");
    EXPECT_EQ(ShortReason(*grid.row(3).reason), "unreadable (Input/output error)");
}

// A recording that fails ends the trapping checks quietly; CheckFolder passes it on.
TEST(FailingRecording, TrappedByChecksExceptCheckFolder)
{
    TempTree tree;
    tree.file("a.txt");
    EngineHarness harness;
    harness.engine.Ledger().SetRootPath(tree.rootText());
    harness.grid.failAfterCellWrites(0);
    EXPECT_NO_THROW(harness.engine.CheckFile(tree.rootText() + "\\a.txt"));
    EXPECT_NO_THROW(harness.engine.CheckFileCount(tree.rootText() + "\\", 1));
    EXPECT_NO_THROW(harness.engine.CheckFolderCount(tree.rootText() + "\\", 0));
    EXPECT_THROW(harness.engine.CheckFolder(tree.rootText()), std::runtime_error);
    // Each counter step happened before the grid failed, and stands.
    EXPECT_EQ(harness.engine.Ledger().intOkCount(), 4);
}

} // namespace
} // namespace tessarin::test
