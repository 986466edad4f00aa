/*
 * Reads a whole folder in one pass over a single descriptor, which gives the folder's identity,
 * its names and the base for typing them. A failed open, fstat or read throws, so a list cut short
 * is not returned.
 */
#include "posix/FolderEntries.h"

#include "PlatformError.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

FolderContents ListFolderEntries(const std::string &nativePath)
{
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw PlatformError(errno == ENOENT || errno == ENOTDIR ? PlatformError::Kind::NotFound
                                                                : PlatformError::Kind::Unreadable,
                            nativePath, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so it is kept first.
        const int err = errno;
        ::close(fd);
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, err);
    }
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, err);
    }
    FolderContents contents;
    contents.device = static_cast<std::uint64_t>(st.st_dev);
    contents.inode = static_cast<std::uint64_t>(st.st_ino);
    for (;;) {
        // Reset for each entry: typing a dangling link can leave ENOENT behind, which would look
        // like a failed readdir at the end.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        if (IsDotOrDotDot(entry->d_name))
            continue;
        contents.entries.push_back({entry->d_name, ResolveEntryType(fd, *entry)});
    }
    // Taken before closedir, which may change it.
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, err);
    return contents;
}

} // namespace tessarin
