#pragma once

#include "FailureReason.h"
#include "FolderHandle.h"

#include <string>

namespace tessarin {

class CaseTwinOnWay;

// A search path taken apart the way the kernel will see it: the whole native
// path, the folder the last component lives in, and that last component.
struct SearchTarget {
    std::string native; // the path with every "\" made "/"
    std::string folder; // "." when the path has no separator, "/" when it is at the top
    std::string name; // after the last separator; may be empty
};

SearchTarget SplitSearchPath(const std::string &path);
// The same into target, whose buffers are reused.
void SplitSearchPath(const std::string &path, SearchTarget &target);

// ENOENT and ENOTDIR: the probe answered "nothing there" rather than failing.
bool IsAbsence(int errorNumber);

// The one-probe answers: the live questions the listings stand in for.
// A plain name costs one stat call of the whole path; the name is returned when
// a regular file (after links) is there. Throws PlatformError on any failure
// other than absence. errorNumber, when given, receives the call's errno (0 on success).
// why, when given, receives the reason of an empty answer; twins, when given,
// answers for the folders on the way of a miss (see CaseTwinOnWay).
std::string ProbeNameLive(const SearchTarget &target, const std::string &pathForErrors, int *errorNumber = nullptr,
    FailureReason *why = nullptr, CaseTwinOnWay *twins = nullptr);
// The same answer with the name looked up from the folder held open: the
// name must be one a listing can settle (one component, not "." or "..").
std::string ProbeNameIn(const FolderHandle &folder, const SearchTarget &target, const std::string &pathForErrors,
    int *errorNumber = nullptr);
// A pattern costs one listing of the folder; the first matching regular file wins.
std::string FindByPatternLive(const SearchTarget &target, const std::string &pathForErrors,
    FailureReason *why = nullptr, CaseTwinOnWay *twins = nullptr);

} // namespace tessarin
