#include "SystemHelp.h"

namespace tessarin {

const SystemHelp &CheckerSystemHelp()
{
    static const SystemHelp help {
        "`find . -type f`",
        "The manifest format, the output fields and examples: man tessarin-check\n",
        "128 + the signal's number when a signal ended the run\n"
        "(130 Ctrl-C, 143 SIGTERM, 129 SIGHUP).\n",
    };
    return help;
}

} // namespace tessarin
