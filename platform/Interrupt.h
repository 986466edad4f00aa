#pragma once

namespace tessarin {

// The user's request to stop during a run (Ctrl-C; on POSIX also SIGTERM and
// SIGHUP, on Windows Ctrl-Break): the first one only records itself, which the
// readers ask before each line, and ends a read that waits on a quiet pipe, so
// the run ends there with its summary; a second one ends the program the
// usual way.
void InstallInterruptHandler();
bool InterruptRequested() noexcept;
// The number of the signal that ended the run (Ctrl-C and Ctrl-Break count as
// SIGINT's 2), 0 while none has come; the exit status is 128 plus it.
int InterruptSignal() noexcept;
// What stderr says of it: "interrupted", or "interrupted by SIGTERM".
const char *InterruptDescription() noexcept;

// Holds the ending signals off while output that cannot be taken back is
// written (a manifest on standard output), so it is never cut short: one that
// comes meanwhile takes effect when the hold ends, as it would have at once.
void HoldEndingSignals();
void ReleaseEndingSignals();

class EndingSignalsHeld {
public:
    EndingSignalsHeld() { HoldEndingSignals(); }
    ~EndingSignalsHeld() { ReleaseEndingSignals(); }
    EndingSignalsHeld(const EndingSignalsHeld &) = delete;
    EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;
};

} // namespace tessarin
