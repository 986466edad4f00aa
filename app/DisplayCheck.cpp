#include "DisplayCheck.h"

#include "Platform.h"
#include "Translate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace tessarin {

void TellNoDisplay()
{
    UseUserTextLanguage(ExecutableFolder() + "/../share/locale");
    std::fputs(Translate("tessarin: no display to open the window on; check from the command line with tessarin-check "
                         "ROOT MANIFEST, or open the window on a virtual display with xvfb-run tessarin\n")
                   .c_str(),
        stderr);
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
QList<HeldMessage> *g_held = nullptr;
bool g_holding = false;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        TellNoDisplay();
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (g_held != nullptr)
        g_held->append({ type, QByteArray(context.category), text });
}

bool envSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

bool DisplayNamed()
{
    return envSet("QT_QPA_PLATFORM") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

PlatformStartGuard::PlatformStartGuard()
{
    g_held = new QList<HeldMessage>;
    g_holding = true;
    g_previous = qInstallMessageHandler(holdMessage);
}

PlatformStartGuard::~PlatformStartGuard()
{
    Started();
}

void PlatformStartGuard::Started()
{
    // The destructor calls this again after an explicit call; the second call must do nothing.
    if (!g_holding)
        return;
    g_holding = false;
    qInstallMessageHandler(g_previous);
    for (const HeldMessage &message : *g_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        g_previous(message.type, context, message.text);
    }
    delete g_held;
    g_held = nullptr;
}

} // namespace tessarin
