// The entry checks where POSIX file systems differ: names are case-sensitive,
// and links are followed to what they name.
#include "EntryCases.h"

namespace tessarin::test {

// A broken link, a link to a file and a link to a folder: the broken one
// counts as a file, the link to a folder as a folder.
void AddPlatformEntries(const TempTree &tree)
{
    tree.symlink("bin/broken", "nowhere");
    tree.symlink("bin/link.dll", "core.dll");
    tree.symlink("bin/linkdir", "sub");
}

std::vector<EntryCase> PlatformEntryCases()
{
    return {
        EntryCase{"FileCaseDiffers", Check::File, R"(bin\DEMO.EXE)", 0, {"ERROR", R"(\bin\DEMO.EXE)"}},
        EntryCase{"LinkToFileIsFile", Check::File, R"(bin\link.dll)", 0, {"OK", R"(\bin\link.dll)"}},
        EntryCase{"LinkToFolderIsNoFile", Check::File, R"(bin\linkdir)", 0, {"ERROR", R"(\bin\linkdir)"}},
        EntryCase{"BrokenLinkIsNoFile", Check::File, R"(bin\broken)", 0, {"ERROR", R"(\bin\broken)"}},
        EntryCase{"QuestionMarkNeedsOne", Check::File, R"(bin\demo.exe?)", 0, {"ERROR", R"(\bin\demo.exe?)"}},
        EntryCase{"PatternCaseSensitive", Check::File, R"(bin\*.DLL)", 0, {"ERROR", R"(\bin\*.DLL)"}},
        EntryCase{"FolderThroughLink", Check::Folder, R"(bin\linkdir)", 0, {"OK", R"(\bin\linkdir)"}},
        EntryCase{"FolderCaseDiffers", Check::Folder, "BIN", 0, {"ERROR", R"(\BIN)"}},
    };
}

} // namespace tessarin::test
