#include "posix/DirectoryListing.h"

#include "PlatformError.h"
#include "posix/EntryType.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin {

EntryCounts ListDirectory(const std::string &nativePath)
{
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, errno);
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, err);
    }
    EntryCounts counts;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        if (IsDotOrDotDot(entry->d_name))
            continue;
        if (ResolveEntryType(fd, *entry) == EntryType::Folder)
            ++counts.folders;
        else
            ++counts.files;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, err);
    return counts;
}

} // namespace tessarin
