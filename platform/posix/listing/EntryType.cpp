#include "EntryType.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessarin::posix {

EntryType ResolveEntryType(int dirFd, const dirent &entry)
{
    int statError = 0;
    return ResolveReportedType(dirFd, entry.d_name, entry.d_type, statError);
}

EntryType ResolveReportedType(int dirFd, const char *name, unsigned char reportedType, int &statError)
{
    statError = 0;
    switch (reportedType) {
    case DT_REG:
        return EntryType::RegularFile;
    case DT_DIR:
        return EntryType::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryType::Other;
    }
    struct stat st { };
    if (::fstatat(dirFd, name, &st, 0) != 0) {
        statError = errno;
        return EntryType::Other;
    }
    if (S_ISREG(st.st_mode))
        return EntryType::RegularFile;
    if (S_ISDIR(st.st_mode))
        return EntryType::Folder;
    return EntryType::Other;
}

bool SettlesAsOther(int statError)
{
    return statError == ENOENT || statError == ENOTDIR || statError == ELOOP;
}

int TypeReachedEntryByCalls(int dirFd, const char *name, unsigned char reportedType, bool &reached, EntryType &type,
    std::uint64_t *statCalls, int *typeStatError)
{
    int err = 0;
    type = ResolveReportedType(dirFd, name, reportedType, err);
    if (typeStatError != nullptr)
        *typeStatError = err;
    if (NeedsStat(reportedType)) {
        if (statCalls != nullptr)
            ++*statCalls;
        if (err != 0 && !SettlesAsOther(err))
            return err;
        reached = true;
        return 0;
    }
    if (!reached) {
        // Listing needs the folder's read permission, a lookup its search
        // permission; without the latter nothing listed can be reached.
        // Looking up "." asks the same permission of the folder alone: the
        // entry's own inode, often not read yet, is left unread (cold, that
        // read cost a listing as much as the listing itself).
        if (statCalls != nullptr)
            ++*statCalls;
        struct stat st { };
        if (::fstatat(dirFd, ".", &st, AT_SYMLINK_NOFOLLOW) != 0 && errno != ENOENT)
            return errno;
        reached = true;
    }
    return 0;
}

} // namespace tessarin::posix
