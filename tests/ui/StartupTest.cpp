/*
 * Starts the real application as a child process without a usable display and checks how it gives
 * up. Each case supplies a DISPLAY value or none; the one test body then expects a normal exit
 * with a nonzero code, one line on stderr and nothing on stdout.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct StartupCase {
    const char *name;
    const char *display; // nullptr: no DISPLAY at all
};

class StartupTest : public ::testing::TestWithParam<StartupCase> { };

TEST_P(StartupTest, WithoutADisplaySaysSoInOneLine)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Either of these two, inherited from the tester's session, could let Qt start without
    // DISPLAY.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    if (GetParam().display != nullptr)
        env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(GetParam().display));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(TESSARIN_APP), {});
    // False after 30 seconds, or if the program never started; the checks below need a finished
    // process.
    ASSERT_TRUE(app.waitForFinished(30'000));

    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(app.exitCode(), 0);
    const QString err = QString::fromUtf8(app.readAllStandardError());
    // One newline, and it comes last, so the message is exactly one full line.
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.endsWith(u'\n'));
    EXPECT_TRUE(err.contains(QStringLiteral("tessarin-check"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run"))) << err.toStdString();
    EXPECT_TRUE(app.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Displays, StartupTest,
    ::testing::Values(StartupCase { "NoneNamed", nullptr }, StartupCase { "NamedButUnreachable", ":97531" }),
    [](const ::testing::TestParamInfo<StartupCase> &info) { return std::string(info.param.name); });

} // namespace
