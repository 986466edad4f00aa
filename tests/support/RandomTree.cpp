#include "RandomTree.h"

#include <iterator>

namespace tessarin::test {

namespace {

void fillFolder(TempTree &tree, const RandomTreeShape &shape, const std::string &relative, int depth, std::mt19937 &rng,
    RandomEntry &folder)
{
    std::set<std::string> used;
    const int files = std::uniform_int_distribution<int>(0, shape.maxFiles)(rng);
    for (int i = 0; i < files; ++i) {
        const std::string name = RandomEntryName(rng, true);
        if (!used.insert(SameNameKey(name)).second)
            continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        RandomEntry file { name, RandomEntry::File, {}, nullptr };
        file.content = shape.variedContents ? RandomContent(rng) : "x";
        tree.file(path, file.content);
        folder.children.push_back(std::move(file));
        if (shape.madeFile)
            shape.madeFile(tree, path, folder.children.back(), rng);
    }
    const int folders = depth >= shape.maxDepth ? 0 : std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < folders; ++i) {
        const std::string name = RandomEntryName(rng, false);
        if (!used.insert(SameNameKey(name)).second)
            continue;
        const std::string inner = relative.empty() ? name : relative + "/" + name;
        tree.folder(inner);
        RandomEntry child { name, RandomEntry::Folder, {}, nullptr };
        fillFolder(tree, shape, inner, depth + 1, rng, child);
        folder.children.push_back(std::move(child));
    }
    if (shape.madeFolder)
        shape.madeFolder(tree, relative, folder, rng);
}

void addRows(const RandomEntry &folder, const std::string &rowPath, std::multiset<std::string> &rows)
{
    for (const RandomEntry &child : folder.children) {
        if (child.hidden)
            continue;
        if (child.kind == RandomEntry::File) {
            // Files directly under the root come after an empty folder part.
            rows.insert((rowPath.empty() ? "\\\\" : rowPath + "\\") + child.name);
        } else if (child.kind == RandomEntry::Folder) {
            rows.insert(rowPath + "\\" + child.name + "(文件个数)");
            addRows(child, rowPath + "\\" + child.name, rows);
        }
    }
}

} // namespace

std::string RandomContent(std::mt19937 &rng)
{
    constexpr std::size_t KiB = 1024;
    static const std::size_t edges[]
        = { 64 * KiB - 1, 64 * KiB, 64 * KiB + 1, 256 * KiB - 1, 256 * KiB, 256 * KiB + 1, 512 * KiB };
    std::size_t size = 0;
    switch (std::uniform_int_distribution<int>(0, 15)(rng)) {
    case 0:
        break;
    case 1:
        size = edges[std::uniform_int_distribution<std::size_t>(0, std::size(edges) - 1)(rng)];
        break;
    case 2:
        size = std::uniform_int_distribution<std::size_t>(300 * KiB, 1200 * KiB)(rng);
        break;
    default:
        size = std::uniform_int_distribution<std::size_t>(1, 8 * KiB)(rng);
        break;
    }
    std::string content(size, '\0');
    for (char &byte : content)
        byte = static_cast<char>(rng() & 0xffU);
    return content;
}

RandomEntry MakeRandomTree(TempTree &tree, const RandomTreeShape &shape, std::mt19937 &rng)
{
    RandomEntry root { "", RandomEntry::Folder, {}, nullptr };
    fillFolder(tree, shape, "", 0, rng, root);
    return root;
}

std::multiset<std::string> RowsOfTree(const RandomEntry &root)
{
    std::multiset<std::string> rows;
    addRows(root, "", rows);
    return rows;
}

} // namespace tessarin::test
