/*
 * Runs the real program as a child process without a display and checks how it exits and what it
 * prints. One group expects a failure with a message on standard error, in the form and language
 * asked for; the other expects an option to be answered on standard output with success. The tests
 * build the child's environment from WithoutAnyDisplay and set it before start, so this process's
 * own variables stay as they are.
 */
#include "ProjectVersion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct StartupCase {
    const char *name;
    const char *display; // nullptr: no DISPLAY at all
};

class StartupTest : public ::testing::TestWithParam<StartupCase> { };

QProcessEnvironment WithoutAnyDisplay()
{
    // The platform variable must go too: a value such as offscreen, inherited from the test run,
    // would let the child open its window with no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

TEST_P(StartupTest, WithoutADisplaySaysSoInOneLine)
{
    QProcessEnvironment env = WithoutAnyDisplay();
    if (GetParam().display != nullptr)
        env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(GetParam().display));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(TESSARIN_APP), {});
    // False on a timeout or when the program cannot be started; the test then stops, and
    // QProcess's destructor kills a child still running.
    ASSERT_TRUE(app.waitForFinished(30'000));

    // The exit code is meaningful only after a normal exit, so a crash is told apart here.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(app.exitCode(), 0);
    const QString err = QString::fromUtf8(app.readAllStandardError());
    // One newline in all, and that one at the end, means exactly one line.
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.endsWith(u'\n'));
    EXPECT_TRUE(err.contains(QStringLiteral("tessarin-check"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run"))) << err.toStdString();
    EXPECT_TRUE(app.readAllStandardOutput().isEmpty());
}

// The line goes to a terminal: it follows the user's language, as the
// checker's messages do, while the windows are Chinese whatever the locale.
TEST(StartupLanguageTest, WithoutADisplaySaysSoInTheUsersLanguage)
{
    for (const auto &[locale, words] : { std::pair { "zh_CN.UTF-8", "没有可以打开窗口的显示" },
             std::pair { "C.UTF-8", "no display to open the window on" } }) {
        QProcessEnvironment env = WithoutAnyDisplay();
        // GNU gettext reads LANGUAGE ahead of the locale, so an inherited value could choose the
        // message language instead of the LC_ALL set below.
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(TESSARIN_APP), {});
        ASSERT_TRUE(app.waitForFinished(30'000));
        const QString err = QString::fromUtf8(app.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromUtf8(words))) << locale << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("tessarin-check ROOT MANIFEST"))) << err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, StartupTest,
    ::testing::Values(StartupCase { "NoneNamed", nullptr }, StartupCase { "NamedButUnreachable", ":97531" }),
    [](const ::testing::TestParamInfo<StartupCase> &info) { return std::string(info.param.name); });

struct OptionCase {
    const char *name;
    const char *option;
    std::string firstLine;
};

class StartupOptionTest : public ::testing::TestWithParam<OptionCase> { };

// Packaging tools and users ask these on machines with no display at all.
TEST_P(StartupOptionTest, AnsweredWithoutADisplay)
{
    QProcess app;
    app.setProcessEnvironment(WithoutAnyDisplay());
    app.start(QStringLiteral(TESSARIN_APP), { QString::fromUtf8(GetParam().option) });
    ASSERT_TRUE(app.waitForFinished(30'000));

    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    // Takes the text before the first newline, so further lines of help do not matter.
    EXPECT_EQ(out.section(u'\n', 0, 0).toStdString(), GetParam().firstLine);
    EXPECT_TRUE(app.readAllStandardError().isEmpty());
    // Compared as a string_view because == on two const char pointers would compare addresses.
    if (std::string_view(GetParam().option) == "--help") {
        EXPECT_TRUE(out.contains(QStringLiteral("man tessarin"))) << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Options, StartupOptionTest,
    ::testing::Values(OptionCase { "Version", "--version", std::string("tessarin ") + tessarin::kProjectVersion },
        OptionCase { "Help", "--help", "usage: tessarin [--version | --help]" }),
    [](const ::testing::TestParamInfo<OptionCase> &info) { return std::string(info.param.name); });

} // namespace
