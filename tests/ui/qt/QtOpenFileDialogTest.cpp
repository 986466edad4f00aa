#include "QtOpenFileDialog.h"

#include "FolderSnapshot.h"
#include "QtPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>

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
// there; an empty name cancels. whileShown runs once the dialog is in folder.
SeenDialog browse(QtOpenFileDialog &cdl, const QString &folder, const QString &file,
    const std::function<void(QFileDialog &)> &whileShown = {})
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
        if (whileShown)
            whileShown(*dialog);
        name->setText(file);
        buttons->button(QDialogButtonBox::Open)->click();
        // Still open when the file is gone: the browse ends as a cancel.
        if (dialog->isVisible())
            dialog->reject();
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

// Answers every message box shown while it lives with its Yes button, as a
// user who confirms a deletion would, or else with its first button.
class SayYes {
public:
    SayYes()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box->buttons().isEmpty())
                return;
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes != nullptr ? yes : box->buttons().first())->click();
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

// The enabled state of the file actions in the folder view's context menu
// opened over index, by object name; an action the menu does not hold is
// left out.
std::map<QString, bool> contextMenuActions(QListView &view, const QModelIndex &index)
{
    std::map<QString, bool> seen;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }))
            return;
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (const QAction *action : menu->actions()) {
            for (const char *name : { "qt_rename_action", "qt_delete_action", "qt_new_folder_action" }) {
                if (action->objectName() == QLatin1StringView(name))
                    seen[action->objectName()] = action->isEnabled();
            }
        }
        menu->close();
    });
    Q_EMIT view.customContextMenuRequested(view.visualRect(index).center());
    return seen;
}

// The dialog only opens: whatever a user tries in it, by its button, its
// context menu or the keys of its folder view, no file or folder is made,
// renamed or deleted, and the file can still be chosen.
TEST(QtOpenFileDialogTest, OpensOnlyAndChangesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString manifest = folder.filePath(QStringLiteral("清单.xml"));
    QFile file(manifest);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::filesystem::path root = QFile::encodeName(folder.path()).toStdString();
    const test::FolderSnapshot before = test::SnapshotFolder(root);

    QWidget owner;
    QtOpenFileDialog cdl(&owner);
    cdl.SetFilter(QStringLiteral("xml|*.xml"));
    const SayYes confirm;
    bool tried = false;
    const SeenDialog seen = browse(cdl, folder.path(), QStringLiteral("清单.xml"), [&](QFileDialog &dialog) {
        EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
        auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
        auto *newFolder = dialog.findChild<QAbstractButton *>(QStringLiteral("newFolderButton"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(newFolder, nullptr);
        auto *model = qobject_cast<QFileSystemModel *>(view->model());
        ASSERT_NE(model, nullptr);
        // The folder is listed by a thread of the model's own.
        const QModelIndex item = model->index(manifest);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->visualRect(item).isEmpty(); }));
        view->setCurrentIndex(item);

        EXPECT_FALSE(newFolder->isEnabled());
        newFolder->click();
        const std::map<QString, bool> menu = contextMenuActions(*view, item);
        EXPECT_EQ(menu.count(QStringLiteral("qt_delete_action")), 1U) << "the context menu was not seen";
        for (const auto &[name, enabled] : menu)
            EXPECT_FALSE(enabled) << name.toStdString();
        for (const char *name : { "qt_rename_action", "qt_delete_action", "qt_new_folder_action" }) {
            if (auto *action = dialog.findChild<QAction *>(QLatin1StringView(name)))
                action->trigger();
        }
        // Delete, and F2 to rename in place: a name typed into an editor,
        // should one open, is committed with Enter.
        view->setCurrentIndex(item);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_F2);
        if (auto *editor = view->viewport()->findChild<QLineEdit *>()) {
            editor->setText(QStringLiteral("改名.xml"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QTest::qWait(200);
        tried = true;
    });

    ASSERT_NE(seen.dialog, nullptr) << "the dialog never showed";
    EXPECT_TRUE(tried);
    EXPECT_EQ(test::SnapshotDifferences(before, test::SnapshotFolder(root)), std::vector<std::string>());
    EXPECT_EQ(QFileInfo(cdl.FileName()), QFileInfo(manifest));
}

} // namespace
} // namespace tessarin
