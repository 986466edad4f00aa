#pragma once

namespace tessarin {

// Prints the one line the window's executable gives when it has no display to
// open on. It goes to a terminal, so it is in the user's language, as the
// checker's messages are, not in the windows' Chinese.
void TellNoDisplay();

// False when nothing says where a window could open: no Qt platform chosen and
// neither an X11 nor a Wayland display named.
bool DisplayNamed();

// Holds Qt's messages while the platform starts. A platform that cannot start
// ends the program with TellNoDisplay() instead of Qt's abort; once started,
// the held messages go out as usual.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

    // The platform is up: hand the held messages on and stop holding.
    void Started();
};

} // namespace tessarin
