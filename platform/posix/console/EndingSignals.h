#pragma once

#include <csignal>

namespace tessarin::posix {

// The signals that end a run (Ctrl-C, SIGTERM, SIGHUP), as a set, so a wait
// for input can hold them off while it looks whether one already came.
sigset_t EndingSignals();

} // namespace tessarin::posix
