#include "PosixDirectorySearch.h"

#include "LiveProbe.h"
#include "PlatformError.h"
#include "WildcardPattern.h"

namespace tessarin::posix {

std::string PosixDirectorySearch::FindFirstFile(const std::string &path)
{
    const SearchTarget target = SplitSearchPath(path);
    if (HasWildcards(target.name))
        return FindByPatternLive(target, path);
    return ProbeNameLive(target, path);
}

FailureReason PosixDirectorySearch::ExplainMiss(const std::string &path)
{
    const SearchTarget target = SplitSearchPath(path);
    FailureReason why;
    try {
        // The probe once more, telling its reason where it gives up.
        if (HasWildcards(target.name))
            FindByPatternLive(target, path, &why, &m_twins);
        else
            ProbeNameLive(target, path, nullptr, &why, &m_twins);
    } catch (const PlatformError &error) {
        why = ReasonForError(error.errorNumber());
    }
    return why;
}

} // namespace tessarin::posix
