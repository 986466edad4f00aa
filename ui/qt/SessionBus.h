#pragma once

namespace tessarin {

// Keeps Qt's D-Bus library from starting a session bus of its own. With no
// bus address set, libdbus autolaunches dbus-launch and a dbus-daemon, which
// write below $HOME and outlive the window (a bare X session, xvfb-run,
// ssh -X). A bus the user has is kept: an address already set, or the
// per-user bus in $XDG_RUNTIME_DIR that libdbus would find on its own, so
// screen readers still reach the window; with neither, the address is one
// that connects nowhere. Call it before the QApplication exists.
void KeepNoSessionBusStarted();

} // namespace tessarin
