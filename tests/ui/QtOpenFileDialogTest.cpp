#include "QtOpenFileDialog.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

struct SeenDialog {
    QFileDialog *dialog = nullptr;
    QString title;
    QStringList nameFilters;
    QString folder;
};

// Browses once: when the dialog shows, notes what it shows, goes to folder
// unless it is empty, as a user would, and chooses the file of that name
// there; an empty name cancels.
SeenDialog browse(QtOpenFileDialog &cdl, const QString &folder, const QString &file)
{
    SeenDialog seen;
    int triesLeft = 250;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            if (--triesLeft == 0)
                poll.stop();
            return;
        }
        poll.stop();
        seen = { dialog, dialog->windowTitle(), dialog->nameFilters(), dialog->directory().absolutePath() };
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (file.isEmpty() || buttons == nullptr || name == nullptr) {
            dialog->reject();
            return;
        }
        if (!folder.isEmpty())
            dialog->setDirectory(folder);
        name->setText(file);
        buttons->button(QDialogButtonBox::Open)->click();
    });
    poll.start();
    cdl.ShowOpen();
    return seen;
}

// The dialog is built at the first browse: what was set before then reaches
// it, and later browses reuse it, starting in the folder of the last choice.
TEST(QtOpenFileDialogTest, BuiltAtTheFirstBrowseAndKeptForTheNext)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString manifest = folder.filePath(QStringLiteral("清单.xml"));
    QFile file(manifest);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QWidget owner;
    QtOpenFileDialog cdl(&owner);
    cdl.SetFilter(QStringLiteral("xml|*.xml"));
    cdl.SetDialogTitle(QStringLiteral("打开XML文件"));
    EXPECT_EQ(owner.findChild<QFileDialog *>(), nullptr);

    const SeenDialog first = browse(cdl, folder.path(), QStringLiteral("清单.xml"));
    ASSERT_NE(first.dialog, nullptr) << "the dialog never showed";
    EXPECT_EQ(first.title, QStringLiteral("打开XML文件"));
    EXPECT_EQ(first.nameFilters, QStringList { QStringLiteral("xml (*.xml)") });
    EXPECT_EQ(QFileInfo(cdl.FileName()), QFileInfo(manifest));

    cdl.SetDialogTitle(QStringLiteral("again"));
    const SeenDialog second = browse(cdl, QString(), QString());
    EXPECT_EQ(second.dialog, first.dialog);
    EXPECT_EQ(second.title, QStringLiteral("again"));
    EXPECT_EQ(second.folder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(cdl.FileName(), QString());
}

} // namespace
} // namespace tessarin
