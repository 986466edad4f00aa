// tessarin: the window that checks an installed program's folder tree.
#include "DisplayCheck.h"
#include "ProjectVersion.h"
#include "frmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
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
        std::fputs(tessarin::kNoDisplayMessage, stderr);
        return EXIT_FAILURE;
    }
    tessarin::PlatformStartGuard guard;
    QApplication app(argc, argv);
    guard.Started();
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    // The title of message boxes that name none of their own. Not the display
    // name: Qt would append that to every window's title.
    QCoreApplication::setApplicationName(QStringLiteral("Tessarin"));

    // The tool speaks Simplified Chinese whatever the locale: Qt's own dialogs
    // (the file dialog, the message box's button) too, where Debian's
    // translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    tessarin::frmMain window(QCoreApplication::applicationDirPath());
    window.show();
    return QApplication::exec();
}
