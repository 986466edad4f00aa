/*
 * Sends bytes to a descriptor it does not close, at the current position or at a given offset.
 * Both ways loop until all bytes are taken, and a failure leaves its errno for ErrorText.
 */
#include "PosixFileOutput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::posix {

PosixFileOutput::PosixFileOutput(int fd)
    : m_fd(fd)
    , m_terminal(::isatty(fd) == 1)
{
}

bool PosixFileOutput::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return false;
        }
        // A write may take less than it was given: if 4 of 10 bytes went out, the next round sends
        // the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Gives the position the next Write starts at, or -1 where there is no usable one, as for a pipe
// or a terminal.
std::int64_t PosixFileOutput::Offset() const
{
    struct stat status { };
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    // Linux writes at the end of a file opened for appending, whatever offset pwrite is given.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || (flags & O_APPEND) != 0)
        return -1;
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

bool PosixFileOutput::WriteAt(std::int64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(m_fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        // pwrite leaves the descriptor's own position alone, so the offset is moved on by hand.
        offset += n;
    }
    return true;
}

int PosixFileOutput::Columns() const
{
    winsize size {};
    // The call fails on a file or pipe, and a terminal may report 0 columns; both end in 80.
    if (::ioctl(m_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

std::string PosixFileOutput::ErrorText() const
{
    return std::strerror(m_error);
}

} // namespace tessarin::posix
