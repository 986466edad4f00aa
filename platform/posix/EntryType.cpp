/*
 * Types a folder entry from what the listing reported, with a stat call only for links and entries
 * of unknown type.
 */
#include "posix/EntryType.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tessarin {

EntryType ResolveEntryType(int dirFd, const dirent &entry)
{
    bool statFailed = false;
    return ResolveReportedType(dirFd, entry.d_name, entry.d_type, statFailed);
}

EntryType ResolveReportedType(int dirFd, const char *name, unsigned char reportedType, bool &statFailed)
{
    statFailed = false;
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
    // Flag 0 follows links: a link to a regular file comes back as RegularFile, a dangling one as
    // Other with statFailed set.
    if (::fstatat(dirFd, name, &st, 0) != 0) {
        statFailed = true;
        return EntryType::Other;
    }
    if (S_ISREG(st.st_mode))
        return EntryType::RegularFile;
    if (S_ISDIR(st.st_mode))
        return EntryType::Folder;
    return EntryType::Other;
}

} // namespace tessarin
