// tessarin: the window that checks an installed program's folder tree.
#include "DisplayCheck.h"
#include "frmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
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
