#pragma once

namespace tessarin {

// True when the descriptor is a terminal.
bool IsTerminal(int fd);
// The terminal's width in columns, or 80 when it does not say.
int TerminalColumns(int fd);
// True when both descriptors write to one file, pipe or terminal, so that what
// goes to each must reach it in order.
bool SameOutput(int fdA, int fdB);
// Colour on a terminal unless the user asked for none (NO_COLOR set and not empty).
bool ColourWanted(int fd);

} // namespace tessarin
