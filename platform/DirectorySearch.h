#pragma once

#include "FailureReason.h"
#include "WildcardPattern.h"

#include <string>
#include <string_view>

namespace tessarin {

// Finds ordinary files. Only the last component of the path is a pattern:
// "*" matches any run of characters, "?" any one, everything else itself, by
// the platform's own rules: case-sensitively on POSIX; on Windows with the
// system's name matching (letter case ignored), passing over hidden and
// system files. Folders never match.
class DirectorySearch {
public:
    virtual ~DirectorySearch() = default;
    // The name of the first matching file, or "" when none matches.
    // Throws PlatformError when the search itself fails (for example no permission).
    virtual std::string FindFirstFile(const std::string &path) = 0;
    // Whether FindFirstFile would find a file, for a caller that needs no name.
    virtual bool FindsFile(const std::string &path) { return !FindFirstFile(path).empty(); }
    // Why a search of path has just found nothing: asked only then, so a
    // search that finds its file costs nothing more. It looks at that one path
    // again (and for a near miss of letter case at its folder), never further.
    // Never throws.
    virtual FailureReason ExplainMiss(const std::string &path)
    {
        (void)path;
        return {};
    }
    // A name in the form this search tells names apart in: two names it
    // takes for one have the same key, and a pattern matches a name when
    // WildcardMatch matches their keys. Here the characters as they are,
    // letter case and all; a search that ignores case folds it as it does.
    virtual std::u32string NameKey(std::string_view name) const { return DecodedCharacters(name); }
};

} // namespace tessarin
