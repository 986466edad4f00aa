/*
 * Opens a folder and hands out its entries one by one; after a null entry, m_error tells a failed
 * open or read from a plain end, where it is 0.
 */
#include "posix/DirectoryStream.h"

#include "posix/EntryType.h"
#include "posix/ReachedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin {

DirectoryStream::DirectoryStream(const std::string &nativePath)
{
    m_fd = OpenPath(nativePath, O_RDONLY | O_DIRECTORY);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    m_dir = ::fdopendir(m_fd);
    if (m_dir == nullptr) {
        m_error = errno;
        ::close(m_fd);
        m_fd = -1;
    }
}

DirectoryStream::~DirectoryStream()
{
    if (m_dir != nullptr)
        ::closedir(m_dir); // closes m_fd too
}

const dirent *DirectoryStream::Next()
{
    if (m_dir == nullptr)
        return nullptr;
    for (;;) {
        // At the end readdir returns null and leaves errno alone, so an older value would pass for
        // a read error.
        errno = 0;
        const dirent *entry = ::readdir(m_dir);
        if (entry == nullptr) {
            m_error = errno;
            return nullptr;
        }
        if (!IsDotOrDotDot(entry->d_name))
            return entry;
    }
}

} // namespace tessarin
