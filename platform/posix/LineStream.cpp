/*
 * Feeds ChunkedLineStream with bytes from a descriptor that it closes at the end.
 */
#include "posix/LineStream.h"

#include "PlatformError.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tessarin {

LineStream::LineStream(
    int fd, std::string pathForErrors, std::function<bool()> interrupted, std::function<void()> beforeWait,
    bool regularFile)
    : ChunkedLineStream(std::move(pathForErrors))
    , m_fd(fd)
    , m_interrupted(std::move(interrupted))
    , m_beforeWait(std::move(beforeWait))
    , m_regularFile(regularFile)
{
}

LineStream::~LineStream()
{
    ::close(m_fd);
}

std::size_t LineStream::ReadChunk(char *buffer, std::size_t size)
{
    if (m_beforeWait) {
        // A zero timeout makes poll return at once; 0 means nothing is ready, so the callback runs
        // only when the read is about to wait.
        pollfd ready { m_fd, POLLIN, 0 };
        if (::poll(&ready, 1, 0) == 0)
            m_beforeWait();
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors(), errno);
        // Returning 0 looks like end of file to the caller; otherwise the read is tried again.
        if (m_interrupted && m_interrupted())
            return 0;
    }
}

} // namespace tessarin
