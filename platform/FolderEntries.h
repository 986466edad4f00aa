#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

enum class EntryType {
    RegularFile, // an ordinary file, directly or through a link
    Folder, // a folder, directly or through a link
    Other, // devices, sockets, FIFOs, broken or looping links
};

struct FolderEntry {
    std::string name;
    EntryType type; // as the checks see it: after following links
    // A file the directory search never returns, though the folder's count
    // counts it: on Windows one with the hidden or the system attribute.
    bool hidden = false;
    // False when the name holds characters the engine's character set cannot
    // spell (on Windows: outside the ANSI code page): name is not the real one.
    bool exactName = true;
    // A Folder reached through a symbolic link (on Windows also a junction),
    // which a generation may be asked not to enter.
    bool link = false;
};

struct FolderContents {
    // Together they tell a folder reached twice (through links) from two
    // folders: device and inode, or volume and file index.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::vector<FolderEntry> entries; // in listing order, without "." and ".."
};

// Lists a folder (a native path) once, typing each entry the way the counts
// and the directory search do. Throws PlatformError when the folder cannot be
// opened or listed (naming the folder), or an entry cannot be reached (naming
// the entry).
FolderContents ListFolderEntries(const std::string &nativePath);

// The native path of a folder given as the engine spells paths ("\\" a
// separator), as the listing takes it and messages show it: on Windows with
// "\\" throughout, elsewhere with "/".
std::string NativeFolderPath(std::string_view path);

// An entry's native path: the folder's and the name, joined by the system's
// separator.
std::string NativeEntryPath(const std::string &nativeFolder, std::string_view name);

} // namespace tessarin
