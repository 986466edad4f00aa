#pragma once

#include "ParsedLine.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarin {

// Whether a path that a manifest or list line names below the root stays
// there, judged by its text alone: "\" and "/" both separate components, "."
// and ".." are resolved as written, links are not followed. Texts are in the
// locale's character set.

// True for a name that looks absolute as the line writes it: it begins with a
// separator (a rooted or UNC path), or one of its components is a drive
// ("C:" in "C:\Windows").
bool LooksAbsolute(std::string_view name);
// True when the path, resolved component by component from the root, rises
// above the root at any point: "a\..\..\b" does, "a\..\b" does not.
bool RisesAboveRoot(std::string_view relative);
// Either of the two: a path that a confined reading refuses.
inline bool ReachesOutside(std::string_view relative)
{
    return LooksAbsolute(relative) || RisesAboveRoot(relative);
}

// Follows the manifest reader's current folder from line to line and marks
// each parsed line that would reach outside the root: it becomes a refusal,
// with no count and no file left to probe. Touches only its arguments, so it
// runs where the lines are parsed, on a thread reading ahead too.
class RootConfinement {
public:
    // Before the line is parsed: the folder the line starts in.
    void Before(const std::string &currentFolder) { m_beforeBytes = currentFolder.size(); }
    // After it is parsed, with the folder it left the reader in.
    void After(ParsedLine &line, const std::string &currentFolder, const std::string &filePath);

private:
    std::size_t m_beforeBytes = 0;
    // While the current folder is at least this long, it lies inside a folder
    // whose name looked absolute; npos outside any such folder.
    std::size_t m_refusedBytes = std::string::npos;
    // The current folder itself lies outside: every line in it is refused.
    bool m_folderRefused = false;
};

} // namespace tessarin
