#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessarin::test {

// Everything a folder tree holds, to tell whether anything touched it: for
// each entry below the root (the root itself as "."), its type, permission
// bits, size, modification time and content (a link's target). Links are not
// followed. An entry made and removed again still changes its folder's time.
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot SnapshotFolder(const std::filesystem::path &root);

// One line per entry that differs: "added PATH", "removed PATH", "changed PATH".
std::vector<std::string> SnapshotDifferences(const FolderSnapshot &before, const FolderSnapshot &after);

} // namespace tessarin::test
