/*
 * Turns a failed probe into a reason, going from the cheapest evidence to the dearest. A found
 * non-file is named by its mode, and an error other than ENOENT is reported as it stands. Only a
 * plain ENOENT leads on to a look at the link itself, then to a search for a name differing in
 * letter case. That search uses the caller's listing when there is one, else it reads the folder.
 */
#include "posix/FileMissReason.h"

#include "CharText.h"
#include "posix/DirectoryStream.h"
#include "posix/FolderListing.h"
#include "posix/ReachedPath.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>

namespace tessarin {

namespace {

int lstatPath(const std::string &nativePath, struct stat &st)
{
    // PATH_MAX counts the closing null byte, so a path this long is refused when passed whole; it
    // is looked up from a folder reached on the way instead.
    if (nativePath.size() >= PATH_MAX) {
        const ReachedPath path(nativePath);
        if (path.error() != 0)
            return path.error();
        return ::fstatat(path.dirFd(), path.rest(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    }
    return ::lstat(nativePath.c_str(), &st) == 0 ? 0 : errno;
}

// The folder's entry that differs from name only in letter case, read from
// the folder itself; "" when there is none. folderError gets the errno of a
// folder that could not be read.
std::string caseTwinInFolder(const SearchTarget &target, int &folderError)
{
    DirectoryStream folder(target.folder);
    folderError = folder.error();
    if (!folder.isOpen())
        return {};
    const std::u32string wanted = FoldCase(target.name);
    while (const dirent *entry = folder.Next()) {
        if (FoldCase(entry->d_name) == wanted)
            return entry->d_name;
    }
    // Next() returns nullptr both at the end and on a failed read, so the error is taken again
    // here.
    folderError = folder.error();
    return {};
}

} // namespace

const char *EntryWordOf(const std::string &nativePath, mode_t mode)
{
    if (S_ISDIR(mode)) {
        // A mode got by following links says folder for a link to one as well; only lstat tells
        // them apart. If that fails, the word stays "folder".
        struct stat own { };
        return lstatPath(nativePath, own) == 0 && S_ISLNK(own.st_mode) ? "link-to-folder" : "folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "device";
    if (S_ISFIFO(mode))
        return "fifo";
    if (S_ISSOCK(mode))
        return "socket";
    return "other";
}

FailureReason ExplainFileMiss(const SearchTarget &target, int statError, mode_t mode, const FolderListing *listing)
{
    FailureReason why;
    if (statError == 0) {
        why.kind = FailureReason::Kind::NotAFile;
        why.entry = EntryWordOf(target.native, mode);
        return why;
    }
    if (statError != ENOENT)
        return ReasonForError(statError);
    struct stat own { };
    // A stat that follows links gives ENOENT for a missing target too, while lstat still finds the
    // link.
    if (lstatPath(target.native, own) == 0 && S_ISLNK(own.st_mode)) {
        why.kind = FailureReason::Kind::DanglingLink;
        return why;
    }
    std::string twin;
    int folderError = 0;
    if (listing != nullptr) {
        const std::size_t i = listing->FindIgnoringCase(target.name);
        if (i != FolderListing::npos)
            twin = listing->Name(i);
    } else {
        twin = caseTwinInFolder(target, folderError);
    }
    // Folding also matches the exact name, for instance when the file appeared after the probe;
    // that is no difference of case.
    if (!twin.empty() && twin != target.name) {
        why.kind = FailureReason::Kind::CaseDiffers;
        why.entry = twin;
        return why;
    }
    if (folderError == ENOENT || folderError == ENOTDIR)
        why.message = "the folder it would be in is missing";
    return why;
}

FailureReason ExplainPatternMiss(int folderError)
{
    // A missing folder gets its own wording below; other errors, such as EACCES, keep theirs.
    if (folderError != 0 && folderError != ENOENT && folderError != ENOTDIR)
        return ReasonForError(folderError);
    FailureReason why;
    why.message = folderError != 0 ? "the folder it would be in is missing" : "no regular file matches the pattern";
    return why;
}

} // namespace tessarin
