// tessarin: the window that checks an installed program's folder tree.
#include "DisplayCheck.h"
#include "HeapTuning.h"
#include "ProgramSetup.h"
#include "ProjectVersion.h"
#include "SessionBus.h"
#include "Translate.h"
#include "frmMain.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const char kUsage[] = "usage: tessarin [--version | --help]\n"
                      "Opens the window that checks an installed program's folder tree against a\n"
                      "manifest. From a shell or a script, check with tessarin-check instead.\n"
                      "More: man tessarin\n";

} // namespace

int main(int argc, char **argv)
{
    // The engine reads and writes text in the locale's character set.
    std::setlocale(LC_ALL, "");
    // The windows are Chinese whatever the locale.
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    // Answered before Qt starts, so they need no display; any other argument
    // goes to Qt as it always has.
    if (argc == 2) {
        const std::string_view arg = argv[1];
        if (arg == "--version") {
            std::printf("tessarin %s\n", tessarin::kProjectVersion);
            return EXIT_SUCCESS;
        }
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return EXIT_SUCCESS;
        }
    }
    if (!tessarin::DisplayNamed()) {
        tessarin::TellNoDisplay();
        return EXIT_FAILURE;
    }
    tessarin::KeepFreedMemoryForReuse();
    tessarin::KeepNoSessionBusStarted();
    tessarin::PlatformStartGuard guard;
    QApplication app(argc, argv);
    guard.Started();
    const tessarin::ProgramSetup setup;

    tessarin::frmMain window(tessarin::ExecutableFolder());
    window.show();
    return QApplication::exec();
}
