#pragma once

#include "OutputChannel.h"

namespace tessarin {

// Colour on a terminal that shows it, unless the user asked for none
// (NO_COLOR set and not empty).
bool ColourWanted(const OutputChannel &channel);

} // namespace tessarin
