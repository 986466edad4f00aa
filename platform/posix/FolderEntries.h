#pragma once

#include "posix/EntryType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

struct FolderEntry
{
    std::string name;
    EntryType type; // as the checks see it: after following links
};

struct FolderContents
{
    std::uint64_t device = 0; // with inode, tells a folder reached twice through links
    std::uint64_t inode = 0;
    std::vector<FolderEntry> entries; // in listing order, without "." and ".."
};

// Lists a folder once, typing each entry the way the counts and the directory
// search do. Throws PlatformError when the folder cannot be opened or listed
// (naming the folder), or an entry cannot be reached (naming the entry).
FolderContents ListFolderEntries(const std::string &nativePath);

} // namespace tessarin
