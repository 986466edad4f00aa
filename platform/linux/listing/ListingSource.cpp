#include "ListingSource.h"

#include "ReachedPath.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace tessarin::posix {

#ifdef __linux__

namespace {

#ifndef FS_CASEFOLD_FL
#define FS_CASEFOLD_FL 0x40000000
#endif
#ifndef OVERLAYFS_SUPER_MAGIC
#define OVERLAYFS_SUPER_MAGIC 0x794c7630
#endif
#ifndef F2FS_SUPER_MAGIC
#define F2FS_SUPER_MAGIC 0xF2F52010
#endif

// Folders on these file systems can be made to fold letter case, one folder at
// a time; the folder's flags tell.
bool foldsCase(int folderFd)
{
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return true;
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    // Without the flags call the file system has no folding either.
    return known && (flags & FS_CASEFOLD_FL) != 0;
}

// Only file systems known to compare names byte for byte; network, FUSE,
// FAT-like and the rest may fold case or normalise, so their misses are asked.
bool namesAreExactOn(const struct statfs &info, int folderFd)
{
    switch (static_cast<unsigned long>(info.f_type)) {
    case BTRFS_SUPER_MAGIC:
        return true;
    case EXT4_SUPER_MAGIC: // ext2 and ext3 share it
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
        return !foldsCase(folderFd);
    default:
        return false;
    }
}

} // namespace

bool ListingSource::NamesAreExact(const std::string &nativeFolder)
{
    const int folder = OpenPath(nativeFolder, O_PATH | O_DIRECTORY);
    if (folder < 0)
        return false;
    struct statfs info { };
    const bool known = ::fstatfs(folder, &info) == 0;
    const bool exact = known && namesAreExactOn(info, folder);
    ::close(folder);
    return exact;
}

#else

bool ListingSource::NamesAreExact(const std::string &)
{
    return false;
}

#endif

} // namespace tessarin::posix
