/*
 * Tallies a folder's entries in one pass; an entry whose type cannot be learnt ends it with an
 * error, so no partial count is returned.
 */
#include "posix/DirectoryListing.h"

#include "PlatformError.h"
#include "posix/DirectoryStream.h"
#include "posix/EntryType.h"

namespace tessarin {

EntryCounts ListDirectory(const std::string &nativePath)
{
    DirectoryStream folder(nativePath);
    EntryCounts counts;
    bool reached = false;
    while (const dirent *entry = folder.Next()) {
        EntryType type = EntryType::Other;
        if (const int err = TypeReachedEntry(folder.fd(), entry->d_name, entry->d_type, reached, type))
            throw PlatformError(PlatformError::Kind::Unreadable, nativePath, err);
        if (type == EntryType::Folder)
            ++counts.folders;
        else
            ++counts.files;
    }
    // The loop also ends when reading fails, so the error is checked before the counts are
    // returned.
    if (folder.error() != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, folder.error());
    return counts;
}

} // namespace tessarin
