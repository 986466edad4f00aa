#pragma once

namespace tessarin {

// The user's request to stop (Ctrl-C, on Windows Ctrl-Break too) during a run:
// the first one only sets a flag that the readers ask before each line, and
// ends a read that waits on a quiet pipe, so the run ends there with its
// summary; a second one ends the program the usual way.
void InstallInterruptHandler();
bool InterruptRequested() noexcept;

} // namespace tessarin
