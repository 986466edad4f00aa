/*
 * Gives the POSIX answers about the platform: fixed device paths, names that differ by case, and
 * strerror's words in the current locale.
 */
#include "TestPlatform.h"

#include <cerrno>
#include <cstring>

namespace tessarin::test {

std::string NullDevicePath()
{
    return "/dev/null";
}

std::string EndlessDevicePath()
{
    return "/dev/zero";
}

bool NamesIgnoreCase()
{
    return false;
}

bool RunningUnderWine()
{
    return false;
}

std::string NoSuchFileWords()
{
    return std::strerror(ENOENT);
}

std::string FolderAsFileWords()
{
    return std::strerror(EISDIR);
}

} // namespace tessarin::test
