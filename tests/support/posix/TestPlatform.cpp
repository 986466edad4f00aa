#include "TestPlatform.h"

namespace tessarin::test {

std::string NullDevicePath()
{
    return "/dev/null";
}

bool RunningUnderWine()
{
    return false;
}

} // namespace tessarin::test
