/*
 * Answers from the file system itself whether a search path leads to a regular file, and gives
 * that file's name or an empty string. A path is first split into native form, folder and last
 * component; a plain name then takes one stat, a pattern one pass over the folder. Absence is an
 * ordinary answer, which can carry a reason, while a failed stat of a plain name or a failed
 * listing is thrown as PlatformError.
 */
#include "posix/LiveProbe.h"

#include "DirectoryStream.h"
#include "EntryType.h"
#include "NativePath.h"
#include "PlatformError.h"
#include "WildcardPattern.h"
#include "posix/FileMissReason.h"
#include "posix/ReachedPath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

SearchTarget SplitSearchPath(const std::string &path)
{
    SearchTarget target;
    SplitSearchPath(path, target);
    return target;
}

void SplitSearchPath(const std::string &path, SearchTarget &target)
{
    AssignNativePath(target.native, path);
    const std::size_t slash = target.native.rfind('/');
    if (slash == std::string::npos) {
        target.folder.assign(1, '.');
        target.name = target.native;
    } else {
        // For "/a.txt" slash is 0 and one character is kept, so the folder is "/" rather than
        // empty; "in/a.txt" gives slash 2, folder "in" and name "a.txt".
        target.folder.assign(target.native, 0, slash == 0 ? 1 : slash);
        target.name.assign(target.native, slash + 1);
    }
}

bool IsAbsence(int errorNumber)
{
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

namespace {

// The answer of one stat call of the probed path.
std::string answerOfStat(const SearchTarget &target, const std::string &pathForErrors, int err, const struct stat &st,
    FailureReason *why, CaseTwinOnWay *twins)
{
    if (err != 0) {
        if (IsAbsence(err)) {
            // A path that names nothing arrives with an ENOENT no call returned, so it gets a
            // blank reason instead of an explanation.
            if (why != nullptr)
                *why = NamesNothing(target.native) ? FailureReason {} : ExplainFileMiss(target, err, 0, nullptr, twins);
            return {};
        }
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, err);
    }
    if (S_ISREG(st.st_mode))
        return target.name;
    if (why != nullptr)
        *why = ExplainFileMiss(target, 0, st.st_mode);
    return {};
}

} // namespace

std::string ProbeNameLive(const SearchTarget &target, const std::string &pathForErrors, int *errorNumber,
    FailureReason *why, CaseTwinOnWay *twins)
{
    struct stat st { };
    // ENOENT stands in for the call here, so such a path is answered like a file that is not
    // there.
    const int err = NamesNothing(target.native) ? ENOENT : StatPath(target.native, st);
    if (errorNumber != nullptr)
        *errorNumber = err;
    return answerOfStat(target, pathForErrors, err, st, why, twins);
}

std::string ProbeNameIn(
    const FolderHandle &folder, const SearchTarget &target, const std::string &pathForErrors, int *errorNumber)
{
    struct stat st { };
    const int err = folder.StatName(target.name, st);
    if (errorNumber != nullptr)
        *errorNumber = err;
    return answerOfStat(target, pathForErrors, err, st, nullptr, nullptr);
}

std::string FindByPatternLive(
    const SearchTarget &target, const std::string &pathForErrors, FailureReason *why, CaseTwinOnWay *twins)
{
    if (NamesNothing(target.native)) {
        if (why != nullptr)
            *why = FailureReason {};
        return {};
    }
    DirectoryStream folder(target.folder);
    // Only absence ends the search here; another error of the folder is left to the check after
    // the loop, which throws.
    if (!folder.isOpen() && IsAbsence(folder.error())) {
        if (why != nullptr)
            *why = ExplainPatternMiss(target, folder.error(), twins);
        return {};
    }
    while (const dirent *entry = folder.Next()) {
        if (!WildcardMatch(target.name, entry->d_name))
            continue;
        if (NeedsStat(entry->d_type)) {
            // A link that cannot be followed is no match, as in the count.
            if (ResolveEntryType(folder.fd(), *entry) == EntryType::RegularFile)
                return entry->d_name;
            continue;
        }
        // The type in the entry is enough to pass over folders, sockets and devices without a
        // stat.
        if (entry->d_type != DT_REG)
            continue;
        // The listing names a file; only a lookup shows it can be reached, as
        // the probe of a plain name would.
        struct stat st { };
        // Looked up from the open descriptor, so the entry is sought in the very folder that was
        // listed, even if its path now leads elsewhere.
        if (::fstatat(folder.fd(), entry->d_name, &st, 0) == 0) {
            if (S_ISREG(st.st_mode))
                return entry->d_name;
            continue;
        }
        // An entry removed since it was listed is passed over and the search goes on; an error
        // such as EACCES ends it.
        if (!IsAbsence(errno))
            throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, errno);
    }
    // The loop also ends when reading fails, so the error has to be ruled out before a miss is
    // reported.
    if (folder.error() != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, folder.error());
    if (why != nullptr)
        *why = ExplainPatternMiss(target, 0);
    return {};
}

} // namespace tessarin
