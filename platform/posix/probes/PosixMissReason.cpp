/*
 * Turns a failed file or pattern probe into the reason shown for it. ExplainFileMiss goes from the
 * probe's error to a dangling link, then to a letter-case twin in the target's own folder, and
 * last to a twin among the missing folders above. For that last step Find climbs to the nearest
 * folder that is there and reads it. The outcome stays in the CaseTwinOnWay, so handing the same
 * object to later calls lets Recall answer for paths below the same missing folder.
 */
#include "PosixMissReason.h"

#include "CharText.h"
#include "DirectoryStream.h"
#include "FolderListing.h"
#include "ReachedPath.h"
#include "Translate.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>

namespace tessarin::posix {

namespace {

// Returns 0 or an errno, and looks at a link itself, not at its target. PATH_MAX counts the
// closing null, so a path of exactly that size is already too long for lstat and is reached
// through a folder descriptor.
int lstatPath(const std::string &nativePath, struct stat &st)
{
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
    // The exact spelling matches too, so callers compare the result with the name before they call
    // it a twin.
    const std::u32string wanted = FoldCase(target.name);
    while (const dirent *entry = folder.Next()) {
        if (FoldCase(entry->d_name) == wanted)
            return entry->d_name;
    }
    folderError = folder.error();
    return {};
}

// The missing folder's way: "" when nothing on it differs only in letter case.
std::string twinOnWay(const std::string &folder, CaseTwinOnWay *twins)
{
    CaseTwinOnWay fresh;
    const std::optional<CaseTwinOnWay::Twin> twin = (twins != nullptr ? *twins : fresh).Find(folder);
    return twin ? FolderMissingMessage(*twin) : std::string();
}

// The folder a path names its last name in: "." for a relative path's first.
std::string parentOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // Keeps the root: "/a" gives "/", where cutting at the slash would leave an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool sameFolder(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec
        && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec
        && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

std::string FolderMissingMessage(const CaseTwinOnWay::Twin &twin)
{
    return FillText(
        Translate("the folder it would be in is missing; {1} is present only under another letter case: {2}"),
        { twin.written, twin.found });
}

bool CaseTwinOnWay::remembers(const std::string &nativePath) const
{
    if (m_missing.empty() || nativePath.compare(0, m_missing.size(), m_missing) != 0)
        return false;
    // With "/a/b" missing, "/a/bc" shares the prefix but has "c" where a slash must be; "/a/b/c"
    // passes.
    if (nativePath.size() > m_missing.size() && nativePath[m_missing.size()] != '/')
        return false;
    // Unchanged while the folder above holds what it held: an entry made,
    // removed or renamed in it changes its times.
    struct stat st { };
    if (m_parentPath.empty())
        return IsAbsence(StatPath(m_missing, st));
    return StatPath(m_parentPath, st) == 0 && sameFolder(st, m_parent);
}

bool CaseTwinOnWay::Recall(const std::string &nativePath, std::optional<Twin> &twin) const
{
    if (!remembers(nativePath))
        return false;
    twin = m_twin;
    // Depends on the path asked now: a look for "/a/b/c" that stopped at "/a/b" kept false, yet
    // asking for "/a/b" itself must give true.
    if (twin)
        twin->ofPath = nativePath.size() == m_missing.size();
    return true;
}

std::optional<CaseTwinOnWay::Twin> CaseTwinOnWay::Find(const std::string &nativePath)
{
    if (std::optional<Twin> twin; Recall(nativePath, twin))
        return twin;
    // Forgotten before the look, so a return without an answer leaves nothing for Recall to
    // repeat.
    m_missing.clear();
    m_twin.reset();
    // Up the way, folder by folder, to the first that is there.
    std::string path = nativePath;
    for (int step = 1;; ++step) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return std::nullopt;
        const std::string parent = parentOf(path);
        struct stat st { };
        const int err = StatPath(parent, st);
        if (err == ENOENT && parent != "." && step == kMaxStepsUp) {
            // Given up so far above: the paths below answer the same while it is missing.
            m_missing = parent;
            m_parentPath.clear();
            return std::nullopt;
        }
        // For "/a/b/c" with only "/a" there, step 1 finds "/a/b" missing and moves to it; step 2
        // finds "/a" and looks for "b" in it.
        if (err == ENOENT && parent != ".") {
            path = parent;
            continue;
        }
        if (err != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
        int folderError = 0;
        const std::string found = caseTwinInFolder(SearchTarget { path, parent, name }, folderError);
        // A look without a twin is kept as well. The stat was taken before the folder was read, so
        // a change made during the reading makes the next Recall fail.
        m_missing = path;
        m_parentPath = parent;
        m_parent = st;
        if (!found.empty() && found != name)
            m_twin = Twin { name, found, path.size() == nativePath.size() };
        return m_twin;
    }
}

const char *EntryWordOf(const std::string &nativePath, mode_t mode)
{
    if (S_ISDIR(mode)) {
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

FailureReason ExplainFileMiss(
    const SearchTarget &target, int statError, mode_t mode, const FolderListing *listing, CaseTwinOnWay *twins)
{
    FailureReason why;
    if (statError == 0) {
        why.kind = FailureReason::Kind::NotAFile;
        why.entry = EntryWordOf(target.native, mode);
        return why;
    }
    if (statError != ENOENT)
        return ReasonForError(statError);
    // The probe found nothing, yet if the name itself is a link, its target is what is missing.
    struct stat own { };
    if (lstatPath(target.native, own) == 0 && S_ISLNK(own.st_mode)) {
        why.kind = FailureReason::Kind::DanglingLink;
        return why;
    }
    std::string twin;
    int folderError = 0;
    std::optional<CaseTwinOnWay::Twin> onWay;
    bool recalled = false;
    // A listing settles the folder question as well: folderError stays 0, so no way up is
    // searched.
    if (listing != nullptr) {
        const std::size_t i = listing->FindIgnoringCase(target.name);
        if (i != FolderListing::npos)
            twin = listing->Name(i);
    } else if (twins != nullptr && twins->Recall(target.folder, onWay)) {
        // Below the folder a miss before found missing, still so: nothing to read.
        folderError = ENOENT;
        recalled = true;
    } else {
        twin = caseTwinInFolder(target, folderError);
    }
    // An exact match here means the name is present after all, so letter case is not the reason.
    if (!twin.empty() && twin != target.name) {
        why.kind = FailureReason::Kind::CaseDiffers;
        why.entry = twin;
        return why;
    }
    if (folderError == ENOENT || folderError == ENOTDIR)
        why.message = Translate("the folder it would be in is missing");
    if (recalled) {
        if (onWay)
            why.message = FolderMissingMessage(*onWay);
    } else if (folderError == ENOENT) {
        if (std::string message = twinOnWay(target.folder, twins); !message.empty())
            why.message = std::move(message);
    }
    return why;
}

FailureReason ExplainPatternMiss(const SearchTarget &target, int folderError, CaseTwinOnWay *twins)
{
    if (folderError != 0 && folderError != ENOENT && folderError != ENOTDIR)
        return ReasonForError(folderError);
    FailureReason why;
    why.message = folderError != 0 ? Translate("the folder it would be in is missing")
                                   : Translate("no regular file matches the pattern");
    // ENOTDIR keeps the plain message: only a folder that is absent leads to a look up the way.
    if (folderError == ENOENT) {
        if (std::string onWay = twinOnWay(target.folder, twins); !onWay.empty())
            why.message = std::move(onWay);
    }
    return why;
}

} // namespace tessarin::posix
