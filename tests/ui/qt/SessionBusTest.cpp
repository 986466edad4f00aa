/*
 * Checks what KeepNoSessionBusStarted leaves in DBUS_SESSION_BUS_ADDRESS for different starting
 * environments. Each BusCase gives an address and a state of the runtime folder; the test body
 * sets both up in this process, makes the call and compares the variable with the expected text.
 * The environment is shared by the whole process, so guards taken before the first change put both
 * variables back, even when an ASSERT ends the body early.
 */
#include "SessionBus.h"

#include "TempTree.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessarin {
namespace {

using test::TempTree;

// A variable as it was, put back at the end of the test.
class KeptVariable {
public:
    // qgetenv returns an empty array for an unset variable as well as for an empty one, so whether
    // it was set is recorded apart; the value alone would turn unset into empty.
    explicit KeptVariable(const char *name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~KeptVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    KeptVariable(const KeptVariable &) = delete;
    KeptVariable &operator=(const KeptVariable &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_value;
};

// A socket listening at path, as a bus daemon's is, closed at the end.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string &path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // copy writes no terminator; the zeroed address supplies it, since the last byte is left
        // alone. A longer path is cut here, and the size test below then keeps bind from using the
        // shortened name.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_listening = m_fd >= 0 && path.size() < sizeof address.sun_path
            && ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, 1) == 0;
    }
    ~ListeningSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ListeningSocket(const ListeningSocket &) = delete;
    ListeningSocket &operator=(const ListeningSocket &) = delete;

    bool listening() const { return m_listening; }

private:
    int m_fd;
    bool m_listening = false;
};

enum class Runtime { NotSet, Empty, BusSocket, BusFile };

struct BusCase {
    const char *name;
    std::optional<std::string> address; // nullopt: not set
    Runtime runtime;
    // The address the window starts with; "RUNTIME" stands for the runtime
    // folder as an address spells it.
    std::string expected;
};

void PrintTo(const BusCase &c, std::ostream *out)
{
    *out << c.name;
}

class SessionBusTest : public ::testing::TestWithParam<BusCase> { };

TEST_P(SessionBusTest, KeepsTheUsersBusAndStartsNone)
{
    const KeptVariable keptAddress("DBUS_SESSION_BUS_ADDRESS");
    const KeptVariable keptRuntime("XDG_RUNTIME_DIR");
    const TempTree tree;
    // A name an address must escape.
    const std::string runtime = tree.folder("run time~").string();
    // Declared outside the switch so that the socket still listens during the call.
    std::optional<ListeningSocket> bus;
    switch (GetParam().runtime) {
    case Runtime::NotSet:
        qunsetenv("XDG_RUNTIME_DIR");
        break;
    case Runtime::Empty:
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
        break;
    case Runtime::BusSocket:
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
        bus.emplace(runtime + "/bus");
        ASSERT_TRUE(bus->listening());
        break;
    case Runtime::BusFile:
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
        tree.file("run time~/bus");
        break;
    }
    if (GetParam().address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", GetParam().address->c_str());
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    KeepNoSessionBusStarted();

    std::string expected = GetParam().expected;
    // The 7 is the length of "RUNTIME". With a root of /tmp/t, "unix:path=RUNTIME/bus" becomes
    // "unix:path=/tmp/t/run%20time%7E/bus"; the root itself goes in unescaped.
    if (const auto at = expected.find("RUNTIME"); at != std::string::npos)
        expected.replace(at, 7, tree.root().string() + "/run%20time%7E");
    EXPECT_TRUE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString(), expected);
}

// The first case has a live socket in the runtime folder as well, so it shows that a given address
// wins over one that could be found.
INSTANTIATE_TEST_SUITE_P(Buses, SessionBusTest,
    ::testing::Values(
        BusCase { "AddressGivenIsKept", "unix:path=/run/elsewhere", Runtime::BusSocket, "unix:path=/run/elsewhere" },
        BusCase { "UserBusOfTheRuntimeFolder", std::nullopt, Runtime::BusSocket, "unix:path=RUNTIME/bus" },
        BusCase { "EmptyAddressIsNone", "", Runtime::BusSocket, "unix:path=RUNTIME/bus" },
        BusCase { "NoBusInTheRuntimeFolder", std::nullopt, Runtime::Empty, "disabled:" },
        BusCase { "BusThatIsNoSocket", std::nullopt, Runtime::BusFile, "disabled:" },
        BusCase { "NoRuntimeFolder", std::nullopt, Runtime::NotSet, "disabled:" }),
    [](const ::testing::TestParamInfo<BusCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin
