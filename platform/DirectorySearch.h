#pragma once

#include "FailureReason.h"

#include <string>

namespace tessarin {

// Finds ordinary files. Only the last component of the path is a pattern:
// "*" matches any run of characters, "?" any one, everything else itself,
// case-sensitively. Folders never match.
class DirectorySearch
{
public:
    virtual ~DirectorySearch() = default;
    // The name of the first matching file, or "" when none matches.
    // Throws PlatformError when the search itself fails (for example no permission).
    virtual std::string FindFirstFile(const std::string &path) = 0;
    // The same search; when it finds nothing, why receives the reason, found
    // at the point the search gave up. Throws as FindFirstFile does.
    virtual std::string FindOrExplain(const std::string &path, FailureReason &why)
    {
        std::string found = FindFirstFile(path);
        if (found.empty())
            why = FailureReason {};
        return found;
    }
};

} // namespace tessarin
