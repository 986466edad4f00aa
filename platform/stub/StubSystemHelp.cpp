/*
 * Supplies the stub build's own help texts, built on the first call and shared by later ones.
 */
#include "SystemHelp.h"

namespace tessarin {

const SystemHelp &CheckerSystemHelp()
{
    static const SystemHelp help {
        "a listing of the tree's files, one path a line",
        "This build has the stub platform and checks nothing: build with the system's own backend.\n",
        "130 when Ctrl-C ended the run.\n",
    };
    return help;
}

} // namespace tessarin
