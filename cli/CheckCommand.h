#pragma once

#include "CommandLine.h"

namespace tessarin {

// Exit statuses of the checker.
inline constexpr int kExitClean = 0;
inline constexpr int kExitErrors = 1;
inline constexpr int kExitUsage = 2; // also: nothing sound could be checked or written
// Interrupted by a signal: 128 plus its number, as a shell reports a program
// the signal ended (130 for Ctrl-C).
inline constexpr int kExitSignalBase = 128;

// One check run, of a manifest or a plain list, written in the chosen format
// as the rows arrive; returns the exit status.
int RunCheckCommand(const CommandLine &line);

} // namespace tessarin
