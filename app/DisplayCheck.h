#pragma once

namespace tessarin {

// The one line the window's executable prints when it has no display to open on.
extern const char kNoDisplayMessage[];

// False when nothing says where a window could open: no Qt platform chosen and
// neither an X11 nor a Wayland display named.
bool DisplayNamed();

// Holds Qt's messages while the platform starts. A platform that cannot start
// ends the program with kNoDisplayMessage instead of Qt's abort; once started,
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
