/*
 * Words an error as its path, a colon and the system's text for the error number, or "not found"
 * when that number is 0.
 */
#include "PlatformError.h"

#include <cstring>

namespace tessarin {

namespace {
std::string describe(const std::string &path, int errorNumber)
{
    return path + ": " + (errorNumber != 0 ? std::strerror(errorNumber) : "not found");
}
} // namespace

PlatformError::PlatformError(Kind kind, std::string path, int errorNumber)
    : std::runtime_error(describe(path, errorNumber))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_errorNumber(errorNumber)
{
}

} // namespace tessarin
