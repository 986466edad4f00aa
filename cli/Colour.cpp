/*
 * Decides whether a channel gets colour, reading NO_COLOR anew on each call.
 */
#include "Colour.h"

#include <cstdlib>

namespace tessarin {

bool ColourWanted(const OutputChannel &channel)
{
    const char *noColour = std::getenv("NO_COLOR");
    return channel.TakesEscapes() && (noColour == nullptr || noColour[0] == '\0');
}

} // namespace tessarin
