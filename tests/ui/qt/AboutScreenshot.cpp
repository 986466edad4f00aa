// Renders the About window to the PNG file named on the command line.
#include "FakeRegistry.h"
#include "FakeServices.h"
#include "PosixDirectorySearch.h"
#include "frmAbout.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char **argv)
{
    // Made before argc is tested, since QApplication takes its own options, such as -platform, out
    // of argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessarin-about-screenshot FILE.png\n");
        // Exit code 2 is for wrong usage, 1 for an image that could not be written.
        return 2;
    }
    tessarin::FakeRegistry registry;
    tessarin::FakeProgramLauncher launcher;
    tessarin::posix::PosixDirectorySearch search;
    tessarin::FakeMessageBox messageBox;
    tessarin::frmAbout about(registry, launcher, search, messageBox);
    about.show();
    // Lets the pending show and layout events run before the window is grabbed.
    QApplication::processEvents();
    if (!about.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "tessarin-about-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
