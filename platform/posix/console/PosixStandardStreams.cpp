/*
 * Opens the two standard streams as output channels and tells whether both lead to the same file.
 */
#include "OutputChannel.h"
#include "PosixFileOutput.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

bool StandardStreamsShareTarget()
{
    struct stat out { };
    struct stat err { };
    // After 2>&1 device and inode agree; if either fstat fails, the streams count as separate.
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 && out.st_dev == err.st_dev
        && out.st_ino == err.st_ino;
}

std::unique_ptr<OutputChannel> OpenStandardStream(StandardStream stream)
{
    return std::make_unique<posix::PosixFileOutput>(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO);
}

} // namespace tessarin
