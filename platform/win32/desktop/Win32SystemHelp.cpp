#include "SystemHelp.h"

namespace tessarin {

// Windows has no man pages: the reference ships as a page beside the
// programs, and a run ends on a console's Ctrl+C or Ctrl+Break, not signals.
const SystemHelp &CheckerSystemHelp()
{
    static const SystemHelp help {
        "`dir /s /b`",
        "The manifest format, the output fields and examples: tessarin-check.html\n"
        "beside this program.\n",
        "130 when Ctrl+C or Ctrl+Break ended the run.\n",
    };
    return help;
}

} // namespace tessarin
