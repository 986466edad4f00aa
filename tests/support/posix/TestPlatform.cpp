/*
 * Gives the POSIX answers as constants: two device paths, case-sensitive names, no Wine.
 */
#include "TestPlatform.h"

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

} // namespace tessarin::test
