#include "LaunchError.h"

#include "Translate.h"

#include <cstring>

namespace tessarin {

LaunchError::LaunchError(std::string command, int errorNumber, const std::string &words)
    : std::runtime_error(FillText(Translate("cannot start {1}: {2}"),
        { command, words.empty() ? std::string(std::strerror(errorNumber)) : words }))
    , m_command(std::move(command))
    , m_errorNumber(errorNumber)
{
}

} // namespace tessarin
