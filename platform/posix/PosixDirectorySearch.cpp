/*
 * Answers each search with a live probe and keeps no results itself. Wildcards in the last
 * component alone decide the way: with them the folder is listed, without them the path gets a
 * single stat.
 */
#include "PosixDirectorySearch.h"

#include "WildcardPattern.h"
#include "posix/LiveProbe.h"

namespace tessarin {

std::string PosixDirectorySearch::FindFirstFile(const std::string &path)
{
    const SearchTarget target = SplitSearchPath(path);
    if (HasWildcards(target.name))
        return FindByPatternLive(target, path);
    return ProbeNameLive(target, path);
}

std::string PosixDirectorySearch::FindOrExplain(const std::string &path, FailureReason &why)
{
    const SearchTarget target = SplitSearchPath(path);
    if (HasWildcards(target.name))
        return FindByPatternLive(target, path, &why);
    return ProbeNameLive(target, path, nullptr, &why);
}

} // namespace tessarin
