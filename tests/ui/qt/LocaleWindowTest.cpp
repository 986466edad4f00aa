// The window in Chinese locales that are not UTF-8: it shows what the checker
// prints for the same tree, and starts in its own folder when that folder's
// name is in the locale's bytes.
#include "EngineText.h"
#include "FakeOpenFileDialog.h"
#include "FlexGrid.h"
#include "QtPrinters.h"
#include "RunProcess.h"
#include "ScopedLocale.h"
#include "TempTree.h"
#include "frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace tessarin {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::ScopedLocale;
using test::TempTree;

// Names in GBK bytes, which GB18030 reads alike and UTF-8 not at all.
const std::string kProgram = "\xb3\xcc\xd0\xf2"; // 程序
const std::string kTest = "\xb2\xe2\xca\xd4"; // 测试
const std::string kPlugins = "\xb2\xe5\xbc\xfe"; // 插件
const std::string kMissing = "\xc8\xb1\xc9\xd9"; // 缺少

const QStringList kExpected = {
    QStringLiteral("OK\t\\bin(文件个数)"),
    QStringLiteral("OK\t\\bin\\测试.exe"),
    QStringLiteral("OK\t\\bin\\插件(文件个数)"),
    QStringLiteral("OK\t\\bin\\插件\\core.dll"),
    QStringLiteral("ERROR\t\\bin\\插件\\缺少.dll"),
    QStringLiteral("OK\t\\bin\\demo.cfg"),
    QStringLiteral("共检查文件数为：6"),
    QStringLiteral("其中共有1处错误，请仔细检查。"),
};

QStringList lines(const std::string &text)
{
    QStringList out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out << ToWindowText(line);
    return out;
}

// A program folder named 程序 with a manifest in it, one of whose files is missing.
class LocaleWindowTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (!m_locale.available())
            GTEST_SKIP() << GetParam() << " is not generated here (scripts/install-deps.sh generates it)";
        m_tree.file(kProgram + "/bin/" + kTest + ".exe", "demo");
        m_tree.file(kProgram + "/bin/demo.cfg", "cfg");
        m_tree.file(kProgram + "/bin/" + kPlugins + "/core.dll", "core");
        m_tree.file(kProgram + "/Test.xml",
            "<?xml version='1.0'?>\n<FolerName name='bin' count='2'>\n<fileName>" + kTest
                + ".exe</fileName>\n    <FolerName name='" + kPlugins
                + "' count='1'>\n<fileName>core.dll</fileName>\n<fileName>" + kMissing
                + ".dll</fileName>\n</folerName>\n<fileName>demo.cfg</fileName>\n</folerName>\n");
    }

    // The program folder in the engine's bytes.
    std::string folder() const { return m_tree.rootText() + '/' + kProgram; }

    // What the checker prints for the folder and its manifest, in the same locale.
    QStringList checkerLines() const
    {
        const ProcessResult run = RunProcess(
            TESSARIN_CHECK, { folder(), folder() + "\\Test.xml" }, { std::string("LC_ALL=") + GetParam() });
        EXPECT_EQ(run.exitCode, 1) << run.err;
        return lines(run.out);
    }

    ScopedLocale m_locale { GetParam() };
    TempTree m_tree;
};

TEST_P(LocaleWindowTest, RowsAndSummaryAreTheCheckers)
{
    frmMain window("/opt/tool", std::make_unique<test::FakeOpenFileDialog>());
    // Typed as the user types them; the temporary folder's name is ASCII.
    const QString typed = QString::fromStdString(m_tree.rootText()) + QStringLiteral("/程序");
    window.findChild<QLineEdit *>(QStringLiteral("txtPath"))->setText(typed);
    window.findChild<QLineEdit *>(QStringLiteral("txtXML"))->setText(typed + QStringLiteral("\\Test.xml"));
    window.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();

    QStringList shown;
    const QAbstractItemModel *model = window.findChild<FlexGrid *>(QStringLiteral("MSFlexGridResult"))->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 1).data().toString() + u'\t' + model->index(row, 0).data().toString();
    shown << window.findChild<QLabel *>(QStringLiteral("labShow"))->text().split(u'\n');

    EXPECT_EQ(shown, kExpected);
    EXPECT_EQ(shown, checkerLines());
}

TEST_P(LocaleWindowTest, StartsInTheFolderItsExecutableLiesIn)
{
    // The scripted session starts as the program does; a link of its own name
    // in the program folder makes that its executable's folder.
    const std::filesystem::path executable = std::filesystem::path(folder()) / "tessarin-window-session";
    std::error_code linkError;
    std::filesystem::create_hard_link(TESSARIN_WINDOW_SESSION, executable, linkError);
    if (linkError)
        std::filesystem::copy_file(TESSARIN_WINDOW_SESSION, executable);

    const ProcessResult run = RunProcess(executable.string(), { "--check" },
        { std::string("LC_ALL=") + GetParam(), "QT_QPA_PLATFORM=offscreen", "HOME=" + m_tree.rootText() });

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The session prints in UTF-8, whatever the locale.
    QStringList boxes;
    QStringList shown;
    for (const QString &line : QString::fromStdString(run.out).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        (line.startsWith(QStringLiteral("path\t")) || line.startsWith(QStringLiteral("manifest\t")) ? boxes : shown)
            << line.mid(tab + 1);
    }
    const QString expectedFolder = QString::fromStdString(m_tree.rootText()) + QStringLiteral("/程序");
    EXPECT_EQ(boxes, QStringList({ expectedFolder, expectedFolder + QStringLiteral("\\Test.xml") }));
    EXPECT_EQ(shown, kExpected);
    EXPECT_EQ(shown, checkerLines());
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleWindowTest, ::testing::Values("zh_CN.GBK", "zh_CN.GB18030"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param).substr(std::string("zh_CN.").size());
    });

} // namespace
} // namespace tessarin
