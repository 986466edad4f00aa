#pragma once

namespace tessarin {

// True when the descriptor is a terminal.
bool IsTerminal(int fd);
// The terminal's width in columns, or 80 when it does not say.
int TerminalColumns(int fd);
// Colour on a terminal unless the user asked for none (NO_COLOR set and not empty).
bool ColourWanted(int fd);

} // namespace tessarin
