#include "ProgramSetup.h"

#include "NoSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <clocale>

namespace tessarin {

ProgramSetup::ProgramSetup()
{
    // The engine reads and writes text in the user's character set, as the
    // checker does; newer Qt versions switch LC_CTYPE to UTF-8 on start.
    std::setlocale(LC_ALL, "");
    KeepNoSettings();
    QGuiApplication::setDesktopFileName(QStringLiteral("tessarin"));
    // The title of message boxes that name none of their own. Not the display
    // name: Qt would append that to every window's title.
    QCoreApplication::setApplicationName(QStringLiteral("Tessarin"));

    // The tool speaks Simplified Chinese whatever the locale: Qt's own dialogs
    // (the file dialog, the message box's button) too, where Debian's
    // translations are installed.
    if (m_qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);
}

} // namespace tessarin
