#include "ReachedPath.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin::posix {

ReachedPath::ReachedPath(const std::string &nativePath)
    : m_dirFd(AT_FDCWD)
    , m_rest(nativePath.c_str())
{
    // The common case costs a length test and nothing more.
    if (nativePath.size() < PATH_MAX)
        return;
    std::string part;
    const char *text = nativePath.c_str();
    std::size_t left = nativePath.size();
    while (left >= PATH_MAX) {
        // Cut at the last separator that leaves a part the kernel takes, never
        // inside a name; a name that long names nothing the kernel could hold.
        std::size_t cut = PATH_MAX - 1;
        while (cut > 0 && text[cut] != '/')
            --cut;
        if (text[cut] != '/') {
            m_error = ENAMETOOLONG;
            return;
        }
        part.assign(text, cut == 0 ? 1 : cut);
        const int next = ::openat(m_dirFd, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            m_error = errno;
            return;
        }
        if (m_dirFd != AT_FDCWD)
            ::close(m_dirFd);
        m_dirFd = next;
        std::size_t skip = cut;
        while (skip < left && text[skip] == '/')
            ++skip;
        text += skip;
        left -= skip;
    }
    // A trailing separator asks for a folder: the folder reached is one.
    m_rest = left == 0 ? "." : text;
}

ReachedPath::~ReachedPath()
{
    if (m_dirFd != AT_FDCWD)
        ::close(m_dirFd);
}

int StatLongPath(const std::string &nativePath, struct stat &st)
{
    const ReachedPath path(nativePath);
    if (path.error() != 0)
        return path.error();
    return ::fstatat(path.dirFd(), path.rest(), &st, 0) == 0 ? 0 : errno;
}

int OpenLongPath(const std::string &nativePath, int flags)
{
    const ReachedPath path(nativePath);
    if (path.error() != 0) {
        errno = path.error();
        return -1;
    }
    return ::openat(path.dirFd(), path.rest(), flags | O_CLOEXEC);
}

} // namespace tessarin::posix
