#pragma once

namespace tessarin {

// The lines of the checker's help that differ between systems: the command
// whose output --list takes, where the full reference is, and the statuses of
// a run the user ended. Each backend brings its own.
struct SystemHelp {
    const char *listCommand; // quoted as the help's prose quotes commands
    const char *reference; // one line or more, each ending in "\n"
    const char *stopStatuses; // the end of the exit status paragraph, ending in "\n"
};

const SystemHelp &CheckerSystemHelp();

} // namespace tessarin
