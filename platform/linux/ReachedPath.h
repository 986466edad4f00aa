#pragma once

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace tessarin::posix {

// A path made ready for the *at calls, whatever its length. The kernel takes
// at most PATH_MAX bytes in one call, while a tree may nest deeper than that;
// a longer path has its leading folders opened a part at a time, each part
// from the folder the last one reached, so it resolves exactly as the whole
// path would (links followed, "." and ".." as the kernel takes them).
class ReachedPath {
public:
    explicit ReachedPath(const std::string &nativePath);
    ~ReachedPath();
    ReachedPath(const ReachedPath &) = delete;
    ReachedPath &operator=(const ReachedPath &) = delete;

    // AT_FDCWD or the folder the leading parts reached.
    int dirFd() const noexcept { return m_dirFd; }
    // The rest of the path, relative to dirFd().
    const char *rest() const noexcept { return m_rest; }
    // errno when a leading part could not be reached; the calls below then fail with it.
    int error() const noexcept { return m_error; }

private:
    int m_dirFd;
    const char *m_rest;
    int m_error = 0;
};

int StatLongPath(const std::string &nativePath, struct stat &st);
int OpenLongPath(const std::string &nativePath, int flags);

// stat of the path, links followed: 0 or the errno of the failure. Every file
// probe makes one, so a path of common length goes straight to the kernel.
inline int StatPath(const std::string &nativePath, struct stat &st)
{
    if (nativePath.size() >= PATH_MAX)
        return StatLongPath(nativePath, st);
    return ::stat(nativePath.c_str(), &st) == 0 ? 0 : errno;
}

// open(2) of the path with the given flags (O_CLOEXEC added): a descriptor, or
// -1 with errno set.
inline int OpenPath(const std::string &nativePath, int flags)
{
    if (nativePath.size() >= PATH_MAX)
        return OpenLongPath(nativePath, flags);
    return ::open(nativePath.c_str(), flags | O_CLOEXEC);
}

} // namespace tessarin::posix
