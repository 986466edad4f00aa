#pragma once

namespace tessarin {

// Ctrl-C, SIGTERM or SIGHUP during a run: the first of them only records its
// signal, which the readers ask after before each line, so the run ends there
// with its summary; a second one ends the program the usual way.
void InstallInterruptHandler();
bool InterruptRequested() noexcept;
// The signal that ended the run, 0 while none has come.
int InterruptSignal() noexcept;
// What stderr says of it: "interrupted", or "interrupted by SIGTERM".
const char *InterruptDescription() noexcept;

} // namespace tessarin
