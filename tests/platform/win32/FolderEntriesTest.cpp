// The generator's folder walk on Windows: every entry, hidden and system ones
// included, typed as the counts type them, and the identity that tells one
// folder reached by two spellings from two folders.
#include "FolderEntries.h"

#include "PlatformError.h"
#include "TempTree.h"
#include "TestPlatform.h"
#include "WideText.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

// Builds a small tree in a TempTree, lists folders in it with ListFolderEntries and checks the
// FolderContents that come back: names, types, the hidden, exactName and link flags, and the
// device and inode pair. Each test makes its own tree, so no state passes between them and they
// can run in any order. A path that names no folder is expected to throw a PlatformError rather
// than return an empty listing.
TEST(Win32FolderEntries, ListsEveryEntryWithItsType)
{
    TempTree tree;
    tree.file("bin/core.dll");
    tree.file("bin/hidden.dll");
    tree.setAttributes("bin/hidden.dll", FILE_ATTRIBUTE_HIDDEN);
    tree.file("bin/system.dll");
    tree.setAttributes("bin/system.dll", FILE_ATTRIBUTE_SYSTEM);
    tree.folder("bin/sub");
    tree.setAttributes("bin/sub", FILE_ATTRIBUTE_HIDDEN);
    FolderContents contents = ListFolderEntries(tree.rootText() + "\\bin");
    // The test relies on no listing order: sorting by name lines the entries up with the expected
    // table, which is written in the same order.
    std::sort(contents.entries.begin(), contents.entries.end(),
        [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    // The loop below indexes the entries by the expected table's length, so a wrong count has to
    // stop the test here. Four also means that "." and ".." are not among the entries.
    ASSERT_EQ(contents.entries.size(), 4u);
    // hidden: a file the directory search never returns (a hidden folder is
    // still searched in).
    struct Expected {
        std::string name;
        EntryType type;
        bool hidden;
    };
    // The flag is not a copy of the hidden attribute: "sub" carries that attribute and expects
    // false, while "system.dll" has only the system attribute and expects true.
    const std::vector<Expected> expected
        = { { "core.dll", EntryType::RegularFile, false }, { "hidden.dll", EntryType::RegularFile, true },
              { "sub", EntryType::Folder, false }, { "system.dll", EntryType::RegularFile, true } };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(contents.entries[i].name, expected[i].name);
        EXPECT_EQ(contents.entries[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(contents.entries[i].hidden, expected[i].hidden) << expected[i].name;
        EXPECT_TRUE(contents.entries[i].exactName) << expected[i].name;
    }
}

TEST(Win32FolderEntries, IdentityFollowsTheFolderNotItsSpelling)
{
    TempTree tree;
    tree.folder("a");
    tree.folder("b");
    const FolderContents a = ListFolderEntries(tree.rootText() + "\\a");
    const FolderContents b = ListFolderEntries(tree.rootText() + "\\b");
    // Forward slashes, a step through "a" and back, a capital B and a trailing separator must all
    // still lead to "b".
    const FolderContents bAgain = ListFolderEntries(tree.rootText() + "/a/../B/");
    // Compared as a pair, because an inode number tells folders apart only within one device.
    EXPECT_NE(std::make_pair(a.device, a.inode), std::make_pair(b.device, b.inode));
    EXPECT_EQ(std::make_pair(b.device, b.inode), std::make_pair(bAgain.device, bAgain.inode));
}

// A directory symbolic link is a folder, marked as a link, which a generation
// may be asked not to enter; a plain folder is none.
TEST(Win32FolderEntries, MarksLinksToFolders)
{
    TempTree tree;
    tree.file("lib/core.dll");
    tree.folder("bin");
    const std::wstring link = win32::AnsiToWide(tree.rootText() + "\\bin\\lib");
    const std::wstring target = win32::AnsiToWide(tree.rootText() + "\\lib");
    if (!CreateSymbolicLinkW(
            link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no symbolic link could be made here (error " << GetLastError() << ")";
    // GetFileAttributesW describes the link itself, not its target, so the reparse point bit shows
    // that a link was really made.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && RunningUnderWine())
        GTEST_SKIP() << "Wine's CreateSymbolicLinkW reports success but makes no link";
    ASSERT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    const FolderContents contents = ListFolderEntries(tree.rootText() + "\\bin");
    ASSERT_EQ(contents.entries.size(), 1u);
    EXPECT_EQ(contents.entries[0].type, EntryType::Folder);
    EXPECT_TRUE(contents.entries[0].link);
    // The root holds only the plain folders "bin" and "lib", so this shows that being a folder
    // alone does not set the link flag.
    const FolderContents root = ListFolderEntries(tree.rootText());
    for (const FolderEntry &entry : root.entries)
        EXPECT_FALSE(entry.link) << entry.name;
}

TEST(Win32FolderEntries, NoFolderThere)
{
    TempTree tree;
    tree.file("file.txt");
    // Both cases give the same kind, NotFound; only the error number tells a path that exists but
    // is a file from one that does not exist.
    for (const auto &[relative, errorNumber] :
        std::vector<std::pair<std::string, int>> { { "file.txt", ENOTDIR }, { "missing", ENOENT } }) {
        try {
            ListFolderEntries(tree.rootText() + "\\" + relative);
            // Reached only when the listing returned without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << relative;
        } catch (const PlatformError &error) {
            EXPECT_EQ(error.kind(), PlatformError::Kind::NotFound) << relative;
            EXPECT_EQ(error.errorNumber(), errorNumber) << relative;
        }
    }
}

} // namespace
} // namespace tessarin::test
