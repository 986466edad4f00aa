#pragma once

#include "TempTree.h"

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tessarin::test {

// An entry of a random tree as it was made on disk: the model a test derives
// what a check of the tree must show from.
struct RandomEntry {
    std::string name;
    enum Kind { File, Folder, FolderLink, Dangling } kind = File;
    std::vector<RandomEntry> children; // a folder's
    const RandomEntry *target = nullptr; // a folder link's
    bool hidden = false; // made hidden, so a listing leaves it out
    std::string content {}; // a file's bytes
};

// How a random tree grows: each folder holds 0 to maxFiles files and, above
// maxDepth, 0 to 3 folders, each named by RandomEntryName. The hooks run
// after each file is made and after each folder's entries are made, with the
// path below the root, for what a test adds (links, attributes). Each file
// holds "x", or with variedContents random bytes of a random size
// (RandomContent).
struct RandomTreeShape {
    int maxFiles = 6;
    int maxDepth = 4;
    std::function<void(TempTree &, const std::string &path, RandomEntry &file, std::mt19937 &)> madeFile;
    std::function<void(TempTree &, const std::string &relative, RandomEntry &folder, std::mt19937 &)> madeFolder;
    bool variedContents = false;
};

// Random bytes of the sizes that tell a reader's faults: none, a few, the
// edges of 64 KiB and 256 KiB reads, and now and then past a megabyte.
std::string RandomContent(std::mt19937 &rng);

// Makes a random tree below the root and returns the root's model. A seed
// makes the same tree on every run of one system.
RandomEntry MakeRandomTree(TempTree &tree, const RandomTreeShape &shape, std::mt19937 &rng);

// The rows checking a tree of files and folders against its own manifest
// shows, each OK: one per file not hidden, one per folder with its count.
std::multiset<std::string> RowsOfTree(const RandomEntry &root);

// The seam between the systems: names a file or folder may have there,
// picked to stress the manifest reader, and the key under which two names
// name the same entry (letter case folded where the system folds it).
std::string RandomEntryName(std::mt19937 &rng, bool forFile);
std::string SameNameKey(const std::string &name);

} // namespace tessarin::test
