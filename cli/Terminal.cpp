#include "Terminal.h"

#include <cstdlib>
#include <sys/ioctl.h>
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

} // namespace tessarin
