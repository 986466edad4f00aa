#pragma once

#include <cerrno>
#include <string>

namespace tessarin::stub {

// The error number the stub's failures carry: the service is not there.
inline constexpr int kNotAvailable = ENOSYS;

// The words of every failure: what is missing and how to get it.
inline std::string NotAvailable(const std::string &what)
{
    return what
        + " is not available in this build: the stub platform has no system services; configure with "
          "the system's own TESSARIN_PLATFORM";
}

} // namespace tessarin::stub
