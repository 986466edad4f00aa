// tessarin: the window that checks an installed program's folder tree.
#include "DisplayCheck.h"
#include "ProgramSetup.h"
#include "frmMain.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // The engine reads and writes text in the locale's character set.
    std::setlocale(LC_ALL, "");
    if (!tessarin::DisplayNamed()) {
        std::fputs(tessarin::kNoDisplayMessage, stderr);
        return EXIT_FAILURE;
    }
    tessarin::PlatformStartGuard guard;
    QApplication app(argc, argv);
    guard.Started();
    const tessarin::ProgramSetup setup;

    tessarin::frmMain window(tessarin::ExecutableFolder());
    window.show();
    return QApplication::exec();
}
