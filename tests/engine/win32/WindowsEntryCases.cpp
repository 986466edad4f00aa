// The entry checks where Windows differs: names match without regard to
// letter case, and the directory search passes over hidden and system files,
// which the counts still count.
#include "EntryCases.h"
#include "WindowsApi.h"

namespace tessarin::test {

// A hidden file, a system file and a hidden folder.
void AddPlatformEntries(const TempTree &tree)
{
    tree.file("bin/hidden.dll");
    tree.setAttributes("bin/hidden.dll", FILE_ATTRIBUTE_HIDDEN);
    tree.file("bin/system.dll");
    tree.setAttributes("bin/system.dll", FILE_ATTRIBUTE_SYSTEM);
    tree.folder("bin/hidden.d");
    tree.setAttributes("bin/hidden.d", FILE_ATTRIBUTE_HIDDEN);
}

std::vector<EntryCase> PlatformEntryCases()
{
    return {
        EntryCase { "FileCaseIgnored", Check::File, R"(bin\DEMO.EXE)", 0, { "OK", R"(\bin\DEMO.EXE)" } },
        EntryCase { "HiddenFileIsNoFile", Check::File, R"(bin\hidden.dll)", 0, { "ERROR", R"(\bin\hidden.dll)" },
            "hidden hidden" },
        EntryCase { "SystemFileIsNoFile", Check::File, R"(bin\system.dll)", 0, { "ERROR", R"(\bin\system.dll)" },
            "hidden system" },
        EntryCase { "HiddenFolderIsNoFile", Check::File, R"(bin\hidden.d)", 0, { "ERROR", R"(\bin\hidden.d)" },
            "not-a-file folder" },
        EntryCase { "PatternCaseIgnored", Check::File, R"(bin\*.DLL)", 0, { "OK", R"(\bin\*.DLL)" } },
        // Only hidden.dll and system.dll match.
        EntryCase { "PatternPassesOverHiddenAndSystem", Check::File, R"(bin\*e?.dll)", 0,
            { "ERROR", R"(\bin\*e?.dll)" }, "hidden" },
        // A "?" before a dot or at the end of the pattern may also match no
        // character at all, as in the system's oldest wildcard rules.
        EntryCase { "QuestionMarkAtEndMayMatchNone", Check::File, R"(bin\demo.exe?)", 0, { "OK", R"(\bin\demo.exe?)" },
            "", "Wine's ? always matches exactly one character" },
        EntryCase { "QuestionMarkInsideNeedsOne", Check::File, R"(bin\de?mo.exe)", 0, { "ERROR", R"(\bin\de?mo.exe)" },
            "missing" },
        // The system drops a trailing dot from a name before it looks.
        EntryCase { "TrailingDotDropped", Check::File, R"(bin\demo.exe.)", 0, { "OK", R"(\bin\demo.exe.)" } },
        EntryCase { "HiddenFolderExists", Check::Folder, R"(bin\hidden.d)", 0, { "OK", R"(\bin\hidden.d)" } },
        EntryCase { "FolderCaseIgnored", Check::Folder, "BIN", 0, { "OK", R"(\BIN)" } },
        EntryCase { "FileCountCaseIgnored", Check::FileCount, "BIN", 6, { "OK", R"(\BIN)" + S } },
    };
}

} // namespace tessarin::test
