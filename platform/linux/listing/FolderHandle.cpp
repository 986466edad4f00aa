/*
 * Holds one folder descriptor for stats of single names relative to it; Open must have succeeded
 * before StatName can answer.
 */
#include "FolderHandle.h"

#include "ReachedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin::posix {

bool FolderHandle::Open(const std::string &nativeFolder)
{
    // Reopening lets go of the former folder first.
    Close();
    m_fd = OpenPath(nativeFolder, O_PATH | O_DIRECTORY);
    return m_fd >= 0;
}

void FolderHandle::Close() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int FolderHandle::StatName(const std::string &name, struct stat &st) const
{
    return ::fstatat(m_fd, name.c_str(), &st, 0) == 0 ? 0 : errno;
}

} // namespace tessarin::posix
