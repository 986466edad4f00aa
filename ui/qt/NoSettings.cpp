#include "NoSettings.h"

#include <QProcess>
#include <QSettings>

namespace tessarin {

void KeepNoSettings()
{
    // User settings go below the null device, where no folder can be made:
    // a read finds no file, and a save gives up once the folder cannot be
    // made, before any file is opened. (Where the native format is the
    // registry, as on Windows, the path does not apply.)
    const QString nowhere = QProcess::nullDevice();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

} // namespace tessarin
