/*
 * Cuts the root off the front of list lines, so that the rest names a file below it. The
 * constructor prepares two comparable forms of the root, as given and absolute, and BelowRoot
 * tries them in that order through pastRoot. Only when neither fits does it strip a leading "./"
 * and ask the file system whether the line is absolute.
 */
#include "ListPaths.h"

#include "CharText.h"

namespace tessarin {

namespace {

bool isSeparator(char32_t c)
{
    return c == U'/' || c == U'\\';
}

void dropTrailingSeparators(std::u32string &path)
{
    while (!path.empty() && isSeparator(path.back()))
        path.pop_back();
}

} // namespace

ListPaths::ListPaths(const std::string &filePath, const FileSystem &fileSystem)
    : m_fileSystem(fileSystem)
    , m_ignoreCase(fileSystem.PathsIgnoreCase())
{
    // The reader's prefix is the root followed by one "\".
    std::string root = filePath;
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    // Kept apart from the texts below, since a root of "/" also ends up empty there: it still cuts
    // "/etc/a" to "etc/a", while without a root nothing is compared.
    m_hasRoot = !root.empty();
    if (!m_hasRoot)
        return;
    m_given = comparable(root);
    m_absolute = comparable(fileSystem.AbsolutePath(root));
    dropTrailingSeparators(m_given);
    dropTrailingSeparators(m_absolute);
}

std::u32string ListPaths::comparable(std::string_view path) const
{
    std::u32string chars;
    if (m_ignoreCase) {
        chars = FoldCase(path);
    } else {
        const CharText text(path);
        chars.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            chars.push_back(text.at(i));
    }
    for (char32_t &c : chars) {
        if (c == U'\\')
            c = U'/';
    }
    return chars;
}

std::size_t ListPaths::pastRoot(std::string_view line, const std::u32string &root) const
{
    // Most lines are below the root already, and their first byte tells so.
    if (line.size() <= root.size())
        return std::string_view::npos;
    const auto first = static_cast<unsigned char>(line[0]);
    if (!root.empty() && root[0] < 0x80 && first < 0x80) {
        const char32_t c = first == '\\' ? U'/' : static_cast<char32_t>(first);
        // Flipping 0x20 swaps ASCII case, so "D" (0x44) passes for a root in "d" (0x64); the range
        // test keeps pairs such as "@" and "`" apart.
        if (c != root[0] && !(m_ignoreCase && (c ^ 0x20) == root[0] && ((c | 0x20) >= U'a' && (c | 0x20) <= U'z')))
            return std::string_view::npos;
    }
    const CharText text(line);
    if (text.size() <= root.size() || !isSeparator(text.at(root.size())))
        return std::string_view::npos;
    if (comparable(text.slice(0, root.size())) != root)
        return std::string_view::npos;
    // With root "data", "data/a.txt" ends at 5 and "data//a.txt" at 6; "database/a" was turned
    // away above for its "b".
    std::size_t end = root.size();
    while (end < text.size() && isSeparator(text.at(end)))
        ++end;
    // Characters are turned back into bytes here, because BelowRoot cuts the line by bytes.
    return text.slice(0, end).size();
}

std::string_view ListPaths::BelowRoot(std::string_view line, bool &outside) const
{
    outside = false;
    if (m_hasRoot) {
        std::size_t cut = pastRoot(line, m_given);
        if (cut == std::string_view::npos && m_absolute != m_given)
            cut = pastRoot(line, m_absolute);
        if (cut != std::string_view::npos)
            return line.substr(cut);
    }
    // find . -type f: "./" before every path, and from ".//" more separators.
    bool dotted = false;
    while (line.size() > 2 && line[0] == '.' && (line[1] == '/' || line[1] == '\\')) {
        dotted = true;
        line.remove_prefix(2);
        while (!line.empty() && (line[0] == '/' || line[0] == '\\'))
            line.remove_prefix(1);
    }
    // Once a "./" was cut, the rest counts as relative and is not reported as outside.
    outside = !dotted && m_fileSystem.IsAbsolutePath(line);
    return line;
}

} // namespace tessarin
