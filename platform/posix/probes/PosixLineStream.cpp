#include "PosixLineStream.h"

#include "EndingSignals.h"
#include "PlatformError.h"

#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace tessarin::posix {

PosixLineStream::PosixLineStream(int fd, std::string pathForErrors, std::function<bool()> interrupted,
    std::function<void()> beforeWait, bool regularFile)
    : ChunkedLineStream(std::move(pathForErrors))
    , m_fd(fd)
    , m_interrupted(std::move(interrupted))
    , m_beforeWait(std::move(beforeWait))
    , m_regularFile(regularFile)
{
}

PosixLineStream::~PosixLineStream()
{
    ::close(m_fd);
}

bool PosixLineStream::waitForInput()
{
    // A signal that came after the last look at the flag, before the read
    // began, would leave the read waiting on a quiet pipe for good: the flag
    // is looked at with the ending signals held off, and ppoll lets them in
    // only as it begins to wait.
    const sigset_t ending = EndingSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    bool goOn = !m_interrupted();
    while (goOn) {
        pollfd ready { m_fd, POLLIN, 0 };
        if (::ppoll(&ready, 1, nullptr, &before) >= 0)
            break;
        if (errno != EINTR)
            break; // the read reports what is wrong
        goOn = !m_interrupted();
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return goOn;
}

std::size_t PosixLineStream::ReadChunk(char *buffer, std::size_t size)
{
    if (m_beforeWait) {
        pollfd ready { m_fd, POLLIN, 0 };
        if (::poll(&ready, 1, 0) == 0)
            m_beforeWait();
    }
    for (;;) {
        if (m_interrupted && !m_regularFile && !waitForInput())
            return 0;
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors(), errno);
        if (m_interrupted && m_interrupted())
            return 0;
    }
}

} // namespace tessarin::posix
