#pragma once

#include "FileSystem.h"

#include <string>
#include <string_view>

namespace tessarin {

// The lines of a plain list as find and dir /s /b print them: the root itself
// in front (as given, or made absolute) or a leading "./" is cut off, so each
// line names its file below the root.
class ListPaths {
public:
    // filePath: the root prefix the reader puts in front of each line.
    ListPaths(const std::string &filePath, const FileSystem &fileSystem);

    // The part of the line below the root. outside is set for an absolute
    // path that is not below it, which is handed back whole.
    std::string_view BelowRoot(std::string_view line, bool &outside) const;

private:
    // Bytes of line taken by root and the separators after it; npos when the
    // line does not begin with root followed by a separator.
    std::size_t pastRoot(std::string_view line, const std::u32string &root) const;
    std::u32string comparable(std::string_view path) const;

    const FileSystem &m_fileSystem;
    bool m_ignoreCase;
    bool m_hasRoot;
    // The root as given and absolute, compared as comparable() makes them,
    // without trailing separators ("" for the top of the tree).
    std::u32string m_given;
    std::u32string m_absolute;
};

} // namespace tessarin
