/*
 * Describes each entry of a tree as one string and compares two such maps by path. Equal strings
 * mean an unchanged entry, so whatever describe leaves out, such as owner or access time, is never
 * reported.
 */
#include "FolderSnapshot.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace tessarin::test {

namespace {

std::string describe(const std::filesystem::path &path)
{
    struct stat st { };
    // lstat looks at a link itself, so a dangling link is described rather than reported as gone.
    if (::lstat(path.c_str(), &st) != 0)
        return "gone";
    std::ostringstream out;
    out << std::oct << st.st_mode << std::dec << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
        << st.st_mtim.tv_nsec;
    // Content is included so that a rewrite keeping both size and time still shows.
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        out << ' ' << std::string(std::istreambuf_iterator<char>(in), {});
    } else if (S_ISLNK(st.st_mode)) {
        out << " -> " << std::filesystem::read_symlink(path).string();
    }
    return out.str();
}

} // namespace

FolderSnapshot SnapshotFolder(const std::filesystem::path &root)
{
    FolderSnapshot snapshot;
    snapshot["."] = describe(root);
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        snapshot[entry.path().lexically_relative(root).string()] = describe(entry.path());
    return snapshot;
}

std::vector<std::string> SnapshotDifferences(const FolderSnapshot &before, const FolderSnapshot &after)
{
    std::vector<std::string> differences;
    // Removed and changed entries come first in path order, then the added ones.
    for (const auto &[path, state] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            differences.push_back("removed " + path);
        else if (now->second != state)
            differences.push_back("changed " + path);
    }
    for (const auto &[path, state] : after) {
        if (before.count(path) == 0)
            differences.push_back("added " + path);
    }
    return differences;
}

} // namespace tessarin::test
