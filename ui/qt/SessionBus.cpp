#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <system_error>

namespace tessarin {

namespace {

// A D-Bus address value: every byte but [-0-9A-Za-z_/.\*] percent-encoded.
QByteArray escapedAddressValue(const QByteArray &value)
{
    return value.toPercentEncoding(QByteArrayLiteral("/\\*"), QByteArrayLiteral("~"));
}

} // namespace

void KeepNoSessionBusStarted()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QByteArray bus = runtime + "/bus";
        std::error_code error;
        if (std::filesystem::is_socket(std::filesystem::path(bus.toStdString()), error)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + escapedAddressValue(bus));
            return;
        }
    }
    // An address of a kind no D-Bus library knows: connecting fails at once,
    // with no daemon started and nothing written.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace tessarin
