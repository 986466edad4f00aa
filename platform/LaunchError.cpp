/*
 * Words a failed launch as one message, built before command is moved into m_command.
 */
#include "LaunchError.h"

#include <cstring>

namespace tessarin {

LaunchError::LaunchError(std::string command, int errorNumber)
    : std::runtime_error("cannot start \"" + command + "\": " + std::strerror(errorNumber))
    , m_command(std::move(command))
    , m_errorNumber(errorNumber)
{
}

} // namespace tessarin
