#include "posix/DirectoryListing.h"

#include "PlatformError.h"
#include "posix/DirectoryStream.h"
#include "posix/EntryType.h"

namespace tessarin {

EntryCounts ListDirectory(const std::string &nativePath)
{
    DirectoryStream folder(nativePath);
    EntryCounts counts;
    while (const dirent *entry = folder.Next()) {
        if (ResolveEntryType(folder.fd(), *entry) == EntryType::Folder)
            ++counts.folders;
        else
            ++counts.files;
    }
    if (folder.error() != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, folder.error());
    return counts;
}

} // namespace tessarin
