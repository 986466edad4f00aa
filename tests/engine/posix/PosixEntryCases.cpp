// The entry checks where POSIX file systems differ: names are case-sensitive,
// and links are followed to what they name.
#include "EntryCases.h"

#include <stdexcept>
#include <sys/stat.h>

namespace tessarin::test {

// A broken link, a link to a file and a link to a folder: the broken one
// counts as a file, the link to a folder as a folder.
void AddPlatformEntries(const TempTree &tree)
{
    // The link's own path comes first and its target second. A relative target is resolved from
    // the folder that holds the link, so this one points at bin/nowhere. No entry of that name may
    // be added to the tree, or the file, folder and file-count cases on bin\broken would lose
    // their "dangling-link" reason.
    tree.symlink("bin/broken", "nowhere");
    // The target resolves beside the link, to bin/core.dll. The row is expected to show the link's
    // own name, not the target's.
    tree.symlink("bin/link.dll", "core.dll");
    // This leads to bin/sub, which has to stay free of direct files and folders: through the link,
    // a file count of 0 must pass, and a folder count of 1 must fail as "count-differs 1/0", that
    // is 1 wanted and 0 found.
    tree.symlink("bin/linkdir", "sub");
    // Beside bin, for the reasons only POSIX has.
    tree.symlink("odd/loop", "loop");
    // mkfifo creates no parent folders, so odd must exist by now. Throwing on failure ends the
    // set-up here, before the four cases on odd\pipe can fail for want of the pipe. Nothing here
    // opens the pipe for writing, so a check that opened it for reading in blocking mode would
    // wait instead of reporting "fifo".
    if (::mkfifo((tree.root() / "odd/pipe").c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
}

// Each case gives a path with backslashes, the number wanted, the expected row and, for an error,
// the expected reason. The number matters to the count checks alone; file and folder cases pass 0.
// The cases rely on the entries added above and also on bin\demo.exe, bin\core.dll and bin\sub
// being in the tree already.
std::vector<EntryCase> PlatformEntryCases()
{
    // A "?" stands for exactly one character here, so demo.exe? needs nine and the eight of
    // demo.exe do not match. The name of 300 letters exceeds the 255-byte limit usual on POSIX
    // file systems. The bracketed words for it and for the link loop are the C library's own error
    // texts, so another library or message language can change them.
    return {
        EntryCase { "FileCaseDiffers", Check::File, R"(bin\DEMO.EXE)", 0, { "ERROR", R"(\bin\DEMO.EXE)" },
            "case-differs demo.exe" },
        EntryCase { "LinkToFileIsFile", Check::File, R"(bin\link.dll)", 0, { "OK", R"(\bin\link.dll)" } },
        EntryCase { "LinkToFolderIsNoFile", Check::File, R"(bin\linkdir)", 0, { "ERROR", R"(\bin\linkdir)" },
            "not-a-file link-to-folder" },
        EntryCase {
            "BrokenLinkIsNoFile", Check::File, R"(bin\broken)", 0, { "ERROR", R"(\bin\broken)" }, "dangling-link" },
        EntryCase { "QuestionMarkNeedsOne", Check::File, R"(bin\demo.exe?)", 0, { "ERROR", R"(\bin\demo.exe?)" },
            "missing (no regular file matches the pattern)" },
        EntryCase { "PatternCaseSensitive", Check::File, R"(bin\*.DLL)", 0, { "ERROR", R"(\bin\*.DLL)" },
            "missing (no regular file matches the pattern)" },
        EntryCase { "FolderThroughLink", Check::Folder, R"(bin\linkdir)", 0, { "OK", R"(\bin\linkdir)" } },
        EntryCase { "FileBelowAFileSaysSo", Check::File, R"(bin\demo.exe\x)", 0, { "ERROR", R"(\bin\demo.exe\x)" },
            "missing (a part of the path is not a folder)" },
        EntryCase { "FileInMissingFolder", Check::File, R"(nope\a.dll)", 0, { "ERROR", R"(\nope\a.dll)" },
            "missing (the folder it would be in is missing)" },
        EntryCase { "PatternInMissingFolderSaysSo", Check::File, R"(nope\*)", 0, { "ERROR", R"(\nope\*)" },
            "missing (the folder it would be in is missing)" },
        EntryCase { "LinkLoopIsNoFile", Check::File, R"(odd\loop)", 0, { "ERROR", R"(\odd\loop)" },
            "link-loop (Too many levels of symbolic links)" },
        EntryCase { "FifoIsNoFile", Check::File, R"(odd\pipe)", 0, { "ERROR", R"(\odd\pipe)" }, "not-a-file fifo" },
        EntryCase { "NameTooLong", Check::File, "bin\\" + std::string(300, 'x'), 0,
            { "ERROR", "\\bin\\" + std::string(300, 'x') }, "path-too-long (File name too long)" },
        EntryCase {
            "FolderIsDanglingLink", Check::Folder, R"(bin\broken)", 0, { "ERROR", R"(\bin\broken)" }, "dangling-link" },
        EntryCase {
            "FolderIsAFifo", Check::Folder, R"(odd\pipe)", 0, { "ERROR", R"(\odd\pipe)" }, "not-a-folder fifo" },
        EntryCase { "FolderCaseDiffers", Check::Folder, "BIN", 0, { "ERROR", R"(\BIN)" }, "case-differs bin" },
        EntryCase { "FileCountCaseDiffers", Check::FileCount, "BIN", 6, { "ERROR", R"(\BIN)" }, "case-differs bin" },
        EntryCase {
            "FolderCountCaseDiffers", Check::FolderCount, "BIN", 2, { "ERROR", R"(\BIN)" }, "case-differs bin" },
        // What lies below such a folder is missing, and says which folder differs.
        EntryCase { "FileBelowFolderCaseDiffers", Check::File, R"(BIN\demo.exe)", 0, { "ERROR", R"(\BIN\demo.exe)" },
            "missing (the folder it would be in is missing; BIN is present only under another letter case: bin)" },
        EntryCase { "PatternBelowFolderCaseDiffers", Check::File, R"(BIN\*.dll)", 0, { "ERROR", R"(\BIN\*.dll)" },
            "missing (the folder it would be in is missing; BIN is present only under another letter case: bin)" },
        EntryCase { "FileCountTwoBelowFolderCaseDiffers", Check::FileCount, R"(BIN\sub\x)", 0,
            { "ERROR", R"(\BIN\sub\x)" },
            "missing (the folder it would be in is missing; BIN is present only under another letter case: bin)" },
        // Counted paths that are no folder, or one through a link: the same
        // answer whether the count looks at the path first or opens it at once.
        EntryCase { "FileCountThroughLink", Check::FileCount, R"(bin\linkdir)", 0, { "OK", R"(\bin\linkdir)" + S } },
        EntryCase { "FolderCountThroughLink", Check::FolderCount, R"(bin\linkdir)", 1, { "ERROR", R"(\bin\linkdir)" },
            "count-differs 1/0" },
        EntryCase { "FileCountOnDanglingLink", Check::FileCount, R"(bin\broken)", 0, { "ERROR", R"(\bin\broken)" },
            "dangling-link" },
        EntryCase {
            "FileCountOnAFifo", Check::FileCount, R"(odd\pipe)", 0, { "ERROR", R"(\odd\pipe)" }, "not-a-folder fifo" },
        EntryCase { "FolderCountOnAFifo", Check::FolderCount, R"(odd\pipe)", 0, { "ERROR", R"(\odd\pipe)" },
            "not-a-folder fifo" },
        EntryCase { "FileCountOnLinkLoop", Check::FileCount, R"(odd\loop)", 0, { "ERROR", R"(\odd\loop)" },
            "link-loop (Too many levels of symbolic links)" },
        EntryCase { "FileCountBelowAFile", Check::FileCount, R"(bin\demo.exe\x)", 0, { "ERROR", R"(\bin\demo.exe\x)" },
            "missing" },
        EntryCase { "FileCountNameTooLong", Check::FileCount, "bin\\" + std::string(300, 'x'), 0,
            { "ERROR", "\\bin\\" + std::string(300, 'x') }, "path-too-long (File name too long)" },
    };
}

} // namespace tessarin::test
