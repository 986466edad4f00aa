// Paths past MAX_PATH (260 characters): the checks, the counts, the manifest
// and the folder walk reach them; relative paths keep working.
#include "EngineHarness.h"
#include "FolderEntries.h"
#include "LocaleEncoding.h"
#include "TempTree.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// The count suffix as the engine writes it, in the ANSI code page.
const std::string S = Utf8ToLocale("(文件个数)");

// Four folders of 70 characters: every path below the last is over 280.
const std::string kDeep = [] {
    // Letters a to d give 4 x 70 characters plus three slashes, 283 in all, so the path is past
    // 260 wherever the tree has its root.
    std::string deep;
    for (char c = 'a'; c < 'e'; ++c)
        deep += (deep.empty() ? "" : "/") + std::string(70, c);
    return deep;
}();

// The tree is built with forward slashes, while the manifest and the expected rows use
// backslashes. It changes its own copy, so kDeep stays as it is.
std::string withBackslashes(std::string path)
{
    for (char &c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

class LongPathTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        tree.file(kDeep + "/core.dll");
        tree.file(kDeep + "/hidden.dll");
        tree.setAttributes(kDeep + "/hidden.dll", FILE_ATTRIBUTE_HIDDEN);
        tree.folder(kDeep + "/sub");
        // The count of 3 takes in core.dll, hidden.dll and m.xml itself, but not the folder sub.
        // One element names all four nested folders, and both elements stay open at the end, for
        // which no error row is expected.
        tree.file(kDeep + "/m.xml",
            "<FolerName name='" + withBackslashes(kDeep)
                + "' count='3'>\r\n"
                  "<fileName>core.dll</fileName>\r\n<fileName>hidden.dll</fileName>\r\n"
                  "<fileName>*.dll</fileName>\r\n<FolerName name='sub' count='0'>\r\n");
        deep = tree.rootText() + "\\" + withBackslashes(kDeep);
        ASSERT_GT(deep.size() + sizeof "\\core.dll", 280u);
    }

    TempTree tree;
    std::string deep;
};

TEST_P(LongPathTest, ChecksReachPastMaxPath)
{
    EngineHarness harness(GetParam());
    // Rows show what follows this root, so the folder itself comes out as an empty text, with S
    // behind it for a file count.
    harness.engine.Ledger().SetRootPath(deep);
    harness.engine.CheckFile(deep + "\\core.dll");
    harness.engine.CheckFile(deep + "/core.dll");
    // A hidden file fails a check by name, yet the count of 3 below includes it.
    harness.engine.CheckFile(deep + "\\hidden.dll");
    harness.engine.CheckFile(deep + "\\c?re.*");
    harness.engine.CheckFolder(deep + "\\sub");
    harness.engine.CheckFileCount(deep, 3);
    harness.engine.CheckFolderCount(deep, 1);
    harness.engine.CheckFileCount(deep + "\\sub\\..", 3);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", "\\core.dll" },
            { "OK", "/core.dll" },
            { "ERROR", "\\hidden.dll" },
            { "OK", "\\c?re.*" },
            { "OK", "\\sub" },
            { "OK", S },
            { "OK", "" },
            { "OK", "\\sub\\.." + S },
        }));
}

TEST_P(LongPathTest, ManifestAtALongPath)
{
    EngineHarness harness(GetParam());
    // Here the root is short, and the length comes from the folder name inside the manifest as
    // well as from the manifest's own path.
    harness.engine.Run(tree.rootText(), deep + "\\m.xml");
    const std::string shown = "\\" + withBackslashes(kDeep);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", shown + S },
            { "OK", shown + "\\core.dll" },
            { "ERROR", shown + "\\hidden.dll" },
            { "OK", shown + "\\*.dll" },
            { "OK", shown + "\\sub" + S },
        }));
}

INSTANTIATE_TEST_SUITE_P(Backends, LongPathTest, testing::Values(Backend::OneProbe, Backend::Listings),
    [](const testing::TestParamInfo<Backend> &info) {
        return info.param == Backend::OneProbe ? "OneProbe" : "Listings";
    });

TEST(LongPath, FolderWalkListsALongFolder)
{
    TempTree tree;
    tree.file(kDeep + "/core.dll");
    tree.folder(kDeep + "/sub");
    const FolderContents contents = ListFolderEntries(tree.rootText() + "\\" + withBackslashes(kDeep));
    // Two entries means that "." and ".." are left out.
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_NE(contents.inode, 0u);
    for (const FolderEntry &entry : contents.entries)
        EXPECT_EQ(entry.type, entry.name == "sub" ? EntryType::Folder : EntryType::RegularFile) << entry.name;
}

// Relative to the current folder, short and long.
TEST(LongPath, RelativePathsWork)
{
    TempTree tree;
    tree.file("bin/a.dll");
    tree.file(kDeep + "/core.dll");
    // The current folder belongs to the whole process, so it is kept here and put back once the
    // checks are done; Windows also refuses to delete a folder that is current.
    wchar_t previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(tree.root().c_str()));
    EngineHarness harness(Backend::OneProbe);
    harness.engine.CheckFile("bin\\a.dll");
    harness.engine.CheckFile(".\\bin\\..\\bin\\a.dll");
    // 283 + 9 = 292 characters, too long even before the current folder is put in front.
    harness.engine.CheckFile(withBackslashes(kDeep) + "\\core.dll");
    harness.engine.CheckFileCount(withBackslashes(kDeep), 1);
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", "bin\\a.dll" },
            { "OK", ".\\bin\\..\\bin\\a.dll" },
            { "OK", withBackslashes(kDeep) + "\\core.dll" },
            { "OK", withBackslashes(kDeep) + S },
        }));
}

} // namespace
} // namespace tessarin::test
