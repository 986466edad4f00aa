// The four entry checks on a real tree, and their handling of failing probes.
#include "EntryCases.h"
#include "PlatformError.h"
#include "TestPlatform.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// bin: four files (one a dot file), a folder, and the platform's own entries
// (EntryCases.h); empty: nothing.
class EntryChecksTest : public testing::TestWithParam<EntryCase> {
protected:
    // Runs before each case, so every check meets an untouched tree. The shared entries of bin
    // have to exist before AddPlatformEntries adds to them, and an entry added to bin here changes
    // the counts that the cases expect.
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("bin/core.dll");
        tree.file("bin/.hidden");
        tree.file("bin/[ab].txt");
        tree.folder("bin/sub");
        AddPlatformEntries(tree);
        tree.folder("empty");
        // A folder whose name looks like a file with an extension: it must not be counted as a
        // file, so the file count of onlydirs.d is 0.
        tree.folder("onlydirs.d/x.d");
    }

    // GoogleTest makes a new fixture object for each case, so the harness holds only the row of
    // the one check that the case runs.
    TempTree tree;
    EngineHarness harness;
};

// Runs one check and compares all the rows and reasons, not just the first, so a check that
// recorded nothing or recorded twice fails too.
TEST_P(EntryChecksTest, RecordsOneRow)
{
    const EntryCase &c = GetParam();
    if (c.wineDiffers != nullptr && RunningUnderWine())
        GTEST_SKIP() << c.wineDiffers;
    // Must come before the check: a row's text is the path without as many characters as the root
    // has, so with the root set, the path of bin\demo.exe below it becomes \bin\demo.exe.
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
    EXPECT_EQ(harness.rows(), std::vector<ShownRow> { c.row });
    std::vector<std::string> reasons = harness.reasons();
    // When the case gives no message, the one recorded is cut off: "missing (...)" is compared as
    // "missing". A reason without " (" stays whole, because substr then takes everything.
    if (c.reason.find('(') == std::string::npos && !reasons.empty())
        reasons[0] = reasons[0].substr(0, reasons[0].find(" ("));
    // A row that is OK still has its place in the list, as an empty reason, so there is one entry
    // to compare either way.
    EXPECT_EQ(reasons, std::vector<std::string> { c.reason });
}

// bin lists 8 entries: 6 count as files, 2 as folders.
std::vector<EntryCase> allCases()
{
    // In the file count cases the suffix S shows how far the check got: a folder that was counted
    // has it, whether the count agrees or not, while a missing folder or a file in its place gives
    // a row without it. The folder count cases never have it. In count-differs the expected number
    // comes first: expecting 7 where bin has 6 gives 7/6, and -1 can match no count, so an empty
    // folder gives -1/0.
    std::vector<EntryCase> cases = {
        EntryCase { "FileExists", Check::File, R"(bin\demo.exe)", 0, { "OK", R"(\bin\demo.exe)" } },
        EntryCase { "FileMissing", Check::File, R"(bin\none.exe)", 0, { "ERROR", R"(\bin\none.exe)" }, "missing" },
        EntryCase { "DotFileIsOrdinary", Check::File, R"(bin\.hidden)", 0, { "OK", R"(\bin\.hidden)" }, "",
            "Wine shows a name beginning with a dot as hidden" },
        EntryCase { "FolderIsNoFile", Check::File, R"(bin\sub)", 0, { "ERROR", R"(\bin\sub)" }, "not-a-file folder" },
        EntryCase {
            "FileBelowAFile", Check::File, R"(bin\demo.exe\x)", 0, { "ERROR", R"(\bin\demo.exe\x)" }, "missing" },
        EntryCase { "StarMatches", Check::File, R"(bin\*.dll)", 0, { "OK", R"(\bin\*.dll)" } },
        EntryCase { "QuestionMarkMatchesOne", Check::File, R"(bin\demo.e?e)", 0, { "OK", R"(\bin\demo.e?e)" } },
        EntryCase {
            "PatternMatchingOnlyFoldersFails", Check::File, R"(bin\su*)", 0, { "ERROR", R"(\bin\su*)" }, "missing" },
        EntryCase { "PatternInMissingFolder", Check::File, R"(nope\*)", 0, { "ERROR", R"(\nope\*)" }, "missing" },
        EntryCase { "BracketsAreLiteral", Check::File, R"(bin\[ab].txt)", 0, { "OK", R"(\bin\[ab].txt)" } },
        EntryCase { "BracketsInPatternAreLiteral", Check::File, R"(bin\[d]emo.ex?)", 0,
            { "ERROR", R"(\bin\[d]emo.ex?)" }, "missing" },
        EntryCase { "WildcardBeforeLastComponentIsLiteral", Check::File, R"(b*\demo.exe)", 0,
            { "ERROR", R"(\b*\demo.exe)" }, "missing" },
        EntryCase { "FolderExists", Check::Folder, "bin", 0, { "OK", R"(\bin)" } },
        EntryCase { "FolderIsAFile", Check::Folder, R"(bin\demo.exe)", 0, { "ERROR", R"(\bin\demo.exe)" },
            "not-a-folder file" },
        EntryCase { "FolderMissing", Check::Folder, "none", 0, { "ERROR", R"(\none)" }, "missing" },
        EntryCase { "FileCountEqual", Check::FileCount, "bin", 6, { "OK", R"(\bin)" + S } },
        EntryCase { "FileCountOneMore", Check::FileCount, "bin", 7, { "ERROR", R"(\bin)" + S }, "count-differs 7/6" },
        EntryCase { "FileCountOneLess", Check::FileCount, "bin", 5, { "ERROR", R"(\bin)" + S }, "count-differs 5/6" },
        EntryCase { "FileCountEmptyFolder", Check::FileCount, "empty", 0, { "OK", R"(\empty)" + S } },
        EntryCase { "FileCountOnlyFolders", Check::FileCount, "onlydirs.d", 0, { "OK", R"(\onlydirs.d)" + S } },
        EntryCase {
            "FileCountNegative", Check::FileCount, "empty", -1, { "ERROR", R"(\empty)" + S }, "count-differs -1/0" },
        EntryCase { "FileCountMissingFolder", Check::FileCount, "none", 0, { "ERROR", R"(\none)" }, "missing" },
        EntryCase { "FileCountOnAFile", Check::FileCount, R"(bin\demo.exe)", 0, { "ERROR", R"(\bin\demo.exe)" },
            "not-a-folder file" },
        EntryCase { "FolderCountEqual", Check::FolderCount, "bin", 2, { "OK", R"(\bin)" } },
        EntryCase { "FolderCountDiffers", Check::FolderCount, "bin", 1, { "ERROR", R"(\bin)" }, "count-differs 1/2" },
        EntryCase { "FolderCountMissing", Check::FolderCount, "none", 0, { "ERROR", R"(\none)" }, "missing" },
    };
    // The returned vector lives as long as the loop, so its cases can be moved out of it instead
    // of copied.
    for (EntryCase &c : PlatformEntryCases())
        cases.push_back(std::move(c));
    return cases;
}

// Shared and platform cases end up in one suite, so a platform case must not reuse a name from the
// table above; GoogleTest requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Probes, EntryChecksTest, testing::ValuesIn(allCases()),
    [](const testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

// Two tests use this with different meanings. For RelativePath, path is the full path checked and
// relative the row text expected. For WholeRowPath, path is the row text and relative holds the
// whole path expected from joining it to the root.
struct RelativeCase {
    std::string root;
    std::string path;
    std::string relative;
};

// The root is only measured, never compared with the path. C:\App has 6 characters, so
// D:\Other\x.dll loses "D:\Oth" and leaves er\x.dll, though it does not lie below that root. An
// empty root drops nothing.
TEST(RelativePath, DropsAsManyCharactersAsTheRootHas)
{
    const std::vector<RelativeCase> cases = {
        { R"(C:\App)", R"(C:\App\bin\a.dll)", R"(\bin\a.dll)" }, { R"(C:\App)", R"(D:\Other\x.dll)", R"(er\x.dll)" },
        { "", R"(C:\App\x)", R"(C:\App\x)" }, { R"(C:\App)", R"(C:\App\)", R"(\)" },
        { "中文", "中文\\x", "\\x" }, // characters, not bytes
    };
    for (const RelativeCase &c : cases) {
        // A new harness for each case keeps the result to one row. The files do not exist, so the
        // status is ERROR throughout and only the text of the row is of interest.
        EngineHarness harness;
        harness.engine.Ledger().SetRootPath(c.root);
        harness.engine.CheckFile(c.path);
        EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "ERROR", c.relative } })) << c.path;
    }
}

// What the windows copy: root and row joined by exactly one "\".
TEST(WholeRowPath, JoinsTheRootAndTheRowWithOneSeparator)
{
    const std::vector<RelativeCase> cases = {
        // root, row text, whole path
        { R"(C:\App)", R"(\bin\a.dll)", R"(C:\App\bin\a.dll)" },
        // a root-level row's two backslashes
        { R"(C:\Program Files\测试 软件)", R"(\\卸载.exe)", R"(C:\Program Files\测试 软件\卸载.exe)" },
        // a root typed with its trailing "\", and a drive's root
        { R"(C:\tool\)", R"(\\setup.exe)", R"(C:\tool\setup.exe)" },
        { R"(C:\tool\)", R"(\bin\a.dll)", R"(C:\tool\bin\a.dll)" },
        { R"(C:\)", R"(\\x.exe)", R"(C:\x.exe)" },
        // the root itself, and no root
        { R"(C:\App)", R"(\)", R"(C:\App)" },
        { "", R"(\\x.exe)", R"(\\x.exe)" },
        { R"(\)", R"(\x.exe)", R"(\x.exe)" },
    };
    for (const RelativeCase &c : cases)
        EXPECT_EQ(WholeRowPath(c.root, c.path), c.relative) << c.root << " + " << c.path;
}

// The root has 12 characters and the path 4, so there is no row text to cut out. The checks let
// this exception through to the caller, unlike a failure of the grid, and they raise it before any
// row is written.
TEST(RelativePath, PathShorterThanRootRaisesAndRecordsNothing)
{
    EngineHarness harness;
    harness.engine.Ledger().SetRootPath(R"(C:\Apps\Demo)");
    EXPECT_THROW(harness.engine.CheckFile(R"(C:\x)"), std::invalid_argument);
    EXPECT_THROW(harness.engine.CheckFileCount(R"(C:\x)", 1), std::invalid_argument);
    EXPECT_TRUE(harness.rows().empty());
}

// Probes that fail instead of answering.
class FailingSearch final : public DirectorySearch {
public:
    // Stands for a folder that may not be searched: the search can say neither that the file is
    // there nor that it is missing.
    std::string FindFirstFile(const std::string &path) override
    {
        throw PlatformError(PlatformError::Kind::Unreadable, path, EACCES);
    }
};

// A folder that can be opened but not counted, so that the failure comes in the middle of a count
// check and not at its start.
class UncountableFolder final : public Folder {
public:
    std::int64_t FilesCount() override { throw PlatformError(PlatformError::Kind::Unreadable, "x", EIO); }
    std::int64_t SubFoldersCount() override { throw PlatformError(PlatformError::Kind::Unreadable, "x", EIO); }
};

class UncountableFileSystem final : public FileSystem {
public:
    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override
    {
        throw PlatformError(PlatformError::Kind::NotFound, path, ENOENT);
    }
    // Answers yes for any path, so the count checks get past the question whether the folder
    // exists and reach the counting that fails.
    bool FolderExists(const std::string &) override { return true; }
    std::unique_ptr<Folder> GetFolder(const std::string &) override { return std::make_unique<UncountableFolder>(); }
};

// A probe that throws must neither leave the check without a row nor pass for an answer. The
// engine is built by hand here because it needs the failing probes in place of real ones; they and
// the grid are declared before it and so are destroyed after it.
TEST(FailingProbe, RecordsErrorNotOk)
{
    MemoryGrid grid;
    UncountableFileSystem fileSystem;
    FailingSearch search;
    CheckEngine engine(grid, fileSystem, search);
    engine.Ledger().SetRootPath("/r");
    engine.CheckFile(R"(/r\a.dll)");
    // The expected count is 0 on purpose: if a failed count were taken for "nothing found", this
    // check and the next would come out OK.
    engine.CheckFileCount(R"(/r\bin)", 0);
    engine.CheckFolderCount(R"(/r\bin)", 0);
    EXPECT_EQ(engine.Ledger().intOkCount(), 0);
    EXPECT_EQ(engine.Ledger().intErrorCount(), 3);
    EXPECT_EQ(grid.row(1).cells[0].text, R"(\a.dll)");
    // The file count row has its suffix because the folder was found and only the counting failed.
    EXPECT_EQ(grid.row(2).cells[0].text, R"(\bin)" + S);
    EXPECT_EQ(grid.row(3).cells[0].text, R"(\bin)");
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.row(row).cells[1].text, "ERROR") << row;
    // The error the probe raised is the reason, in the system's words.
    ASSERT_TRUE(grid.row(1).reason && grid.row(2).reason && grid.row(3).reason);
    // The search raised Unreadable, but the file check reports it as not-searchable; the two count
    // checks keep unreadable. The words in brackets are the system's text for EACCES and EIO, so
    // they depend on the platform.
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
    // From here on the first cell written makes the grid throw, so none of the checks below can
    // finish its row.
    harness.grid.failAfterCellWrites(0);
    EXPECT_NO_THROW(harness.engine.CheckFile(tree.rootText() + "\\a.txt"));
    // The tree holds one file and no folder, so the expected counts 1 and 0 are right and these
    // checks would be OK with a working grid.
    EXPECT_NO_THROW(harness.engine.CheckFileCount(tree.rootText() + "\\", 1));
    EXPECT_NO_THROW(harness.engine.CheckFolderCount(tree.rootText() + "\\", 0));
    // A caller of CheckFolder has to be ready for the grid's exception, which the other three
    // checks keep to themselves.
    EXPECT_THROW(harness.engine.CheckFolder(tree.rootText()), std::runtime_error);
    // Each counter step happened before the grid failed, and stands.
    EXPECT_EQ(harness.engine.Ledger().intOkCount(), 4);
}

} // namespace
} // namespace tessarin::test
