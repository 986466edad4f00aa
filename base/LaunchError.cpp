#include "LaunchError.h"

#include <cstring>

namespace tessarin {

LaunchError::LaunchError(std::string command, int errorNumber, const std::string &words)
    : std::runtime_error("cannot start \"" + command + "\": " + (words.empty() ? std::strerror(errorNumber) : words))
    , m_command(std::move(command))
    , m_errorNumber(errorNumber)
{
}

} // namespace tessarin
