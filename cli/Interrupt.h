#pragma once

namespace tessarin {

// Ctrl-C during a run: the first SIGINT only sets a flag that the readers ask
// before each line, so the run ends there with its summary; a second one ends
// the program the usual way.
void InstallInterruptHandler();
bool InterruptRequested() noexcept;

} // namespace tessarin
