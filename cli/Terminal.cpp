/*
 * Answers questions about open descriptors by asking the system. A failed query gives the plain
 * answer: no terminal, 80 columns, or not the same output.
 */
#include "Terminal.h"

#include <cstdlib>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

bool IsTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

int TerminalColumns(int fd)
{
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

bool ColourWanted(int fd)
{
    const char *noColour = std::getenv("NO_COLOR");
    return IsTerminal(fd) && (noColour == nullptr || noColour[0] == '\0');
}

bool SameOutput(int fdA, int fdB)
{
    struct stat a { };
    struct stat b { };
    // Device and inode are compared together, as an inode number can recur on another device.
    return ::fstat(fdA, &a) == 0 && ::fstat(fdB, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace tessarin
