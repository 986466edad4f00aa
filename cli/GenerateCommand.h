#pragma once

#include "CommandLine.h"

namespace tessarin {

// Prints the manifest of the tree under line.root; returns the exit status.
int RunGenerateCommand(const CommandLine &line);

} // namespace tessarin
