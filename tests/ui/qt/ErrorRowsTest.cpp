// Finding and reading the ERROR rows in the main window: the reason as a
// tooltip, F8 and Shift+F8, the copies, the colour of a selected error.
#include "FakeOpenFileDialog.h"
#include "FlexGrid.h"
#include "QtPrinters.h"
#include "TempTree.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace tessarin {
namespace {

using test::FakeOpenFileDialog;
using test::TempTree;

// bin holds demo.exe only: the count passes, the other case and the missing
// file fail.
class ErrorRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("Test.xml",
            "<FolerName name='bin' count='1'>\n<fileName>DEMO.EXE</fileName>\n<fileName>demo.exe</fileName>\n"
            "<fileName>gone.dll</fileName>\n</folerName>\n");
        window = std::make_unique<frmMain>("/opt/tool", std::make_unique<FakeOpenFileDialog>());
        box("txtPath")->setText(root());
        box("txtXML")->setText(root() + QStringLiteral("\\Test.xml"));
    }

    QString root() const { return QString::fromStdString(tree.root().string()); }
    QLineEdit *box(const char *name) const { return window->findChild<QLineEdit *>(QLatin1StringView(name)); }
    FlexGrid *grid() const { return window->findChild<FlexGrid *>(QStringLiteral("MSFlexGridResult")); }
    QAction *action(const char *name) const { return grid()->findChild<QAction *>(QLatin1StringView(name)); }
    void run() const { window->findChild<QPushButton *>(QStringLiteral("btnOk"))->click(); }
    QVariant shown(int row, int col, int role) const
    {
        return grid()->model()->data(grid()->model()->index(row - 1, col), role);
    }
    int currentRow() const { return grid()->currentIndex().row() + 1; }
    void showAndActivate() const
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TempTree tree;
    std::unique_ptr<frmMain> window;
};

TEST_F(ErrorRowsTest, ReasonIsTheTooltipOfAnErrorRowOnly)
{
    run();
    const QString caseDiffers = QStringLiteral("只有大小写不同的“demo.exe”");
    for (const int col : { 0, 1 }) {
        EXPECT_EQ(shown(2, col, Qt::ToolTipRole).toString(), caseDiffers) << col;
        // Read out by screen readers with the cell.
        EXPECT_EQ(shown(2, col, Qt::AccessibleDescriptionRole).toString(), caseDiffers) << col;
        EXPECT_EQ(shown(4, col, Qt::ToolTipRole).toString(), QStringLiteral("不存在")) << col;
        EXPECT_FALSE(shown(1, col, Qt::ToolTipRole).isValid()) << col;
        EXPECT_FALSE(shown(3, col, Qt::ToolTipRole).isValid()) << col;
    }
}

// A failed count's tooltip ends with the names the manifest does not list,
// told to the grid once the folder is left.
TEST_F(ErrorRowsTest, FailedCountNamesTheUnlistedFiles)
{
    tree.file("bin/extra.dll");
    run();
    ASSERT_EQ(shown(1, 0, Qt::DisplayRole).toString(), QStringLiteral("\\bin(文件个数)"));
    ASSERT_EQ(shown(1, 1, Qt::DisplayRole).toString(), QStringLiteral("ERROR"));
    const QString tip = shown(1, 0, Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("；清单未列出：extra.dll"))) << tip.toStdString();
}

// A long reason's tooltip wraps within the grid, where F8 shows it and where
// the mouse rests: Qt wraps a rich text tooltip only, and a plain one grows as
// wide as the screen. F8's stands below its row from the row's left, so that
// it stays within the grid whichever cell F8 makes current.
TEST_F(ErrorRowsTest, ALongReasonWrapsWithinTheGrid)
{
    for (int i = 1; i <= 5; ++i)
        tree.file("bin/extra-" + std::to_string(i) + ".dll");
    showAndActivate();
    run();
    ASSERT_EQ(shown(1, 1, Qt::DisplayRole).toString(), QStringLiteral("ERROR"));
    const QPoint onRow = grid()->visualRect(grid()->model()->index(0, 0)).center();
    struct Way {
        const char *name;
        std::function<void()> show;
        bool withinTheGrid;
    };
    const Way ways[] = {
        { "F8", [this] { action("actNextError")->trigger(); }, true },
        { "mouse",
            [this, onRow] {
                QHelpEvent help(QEvent::ToolTip, onRow, grid()->viewport()->mapToGlobal(onRow));
                QApplication::sendEvent(grid()->viewport(), &help);
            },
            false },
    };
    const QRect gridArea(grid()->mapToGlobal(QPoint(0, 0)), grid()->size());
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QToolTip::hideText();
        way.show();
        QLabel *tip = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("QTipLabel"))
                tip = qobject_cast<QLabel *>(widget);
        }
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->text().contains(QStringLiteral("extra-5.dll"))) << tip->text().toStdString();
        EXPECT_LE(tip->width(), grid()->width());
        EXPECT_GE(tip->height(), 2 * tip->fontMetrics().lineSpacing());
        const QRect tipArea(tip->pos(), tip->size());
        if (way.withinTheGrid) {
            EXPECT_TRUE(gridArea.contains(tipArea)) << tipArea.x() << " " << tipArea.width();
        }
    }
}

TEST_F(ErrorRowsTest, F8AndShiftF8StepThroughTheErrorsFromAnywhere)
{
    showAndActivate();
    run();
    box("txtPath")->setFocus();
    // The grid's current row is where the next search starts; where each
    // search lands, wrapping round, is the shared logic's to test.
    const std::vector<std::pair<Qt::KeyboardModifiers, int>> steps
        = { { Qt::NoModifier, 2 }, { Qt::NoModifier, 4 }, { Qt::ShiftModifier, 2 } };
    for (const auto &[modifiers, row] : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8, modifiers);
        EXPECT_EQ(currentRow(), row);
        EXPECT_TRUE(grid()->selectionModel()->isRowSelected(row - 1));
    }
    // The same from the grid's context menu.
    const QList<QAction *> menu = grid()->actions();
    EXPECT_TRUE(menu.contains(action("actNextError")));
    EXPECT_TRUE(menu.contains(action("actPreviousError")));
    EXPECT_TRUE(menu.contains(action("actCopyRows")));
    EXPECT_TRUE(menu.contains(action("actCopyErrors")));
    EXPECT_EQ(grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The entries are Chinese, as the rest of the window, whatever the locale.
    for (const auto &[name, text] :
        { std::pair { "actNextError", u"下一个错误" }, std::pair { "actPreviousError", u"上一个错误" },
            std::pair { "actCopyRows", u"复制选中的行" }, std::pair { "actCopyErrors", u"复制全部错误及原因" } })
        EXPECT_EQ(action(name)->text(), QString::fromUtf16(text)) << name;
    action("actPreviousError")->trigger();
    EXPECT_EQ(currentRow(), 4);
}

TEST_F(ErrorRowsTest, CopiesNameWholeNativePaths)
{
    showAndActivate();
    run();
    const QString bin = root() + QStringLiteral("/bin/");
    grid()->setFocus();
    // Told which rows, not through selectRow(), which reads the modifier keys
    // the last key event left (a Shift+F8 before makes it extend the selection).
    grid()->selectionModel()->select(
        grid()->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid()->selectionModel()->select(grid()->model()->index(2, 0), QItemSelectionModel::Select);
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("ERROR\t") + bin + QStringLiteral("DEMO.EXE\nOK\t") + bin + QStringLiteral("demo.exe\n"));

    action("actCopyErrors")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("ERROR\t") + bin + QStringLiteral("DEMO.EXE\t只有大小写不同的“demo.exe”\n")
            + QStringLiteral("ERROR\t") + bin + QStringLiteral("gone.dll\t不存在\n"));

    // In a text box Ctrl+C copies the box's own text.
    box("txtXML")->setFocus();
    box("txtXML")->selectAll();
    QTest::keyClick(box("txtXML"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), root() + QStringLiteral("\\Test.xml"));
}

// F8 takes the focus to the row it found, so that Ctrl+C, pressed next as a
// user would, copies that row; back in a box, Ctrl+C is the box's again.
TEST_F(ErrorRowsTest, CtrlCAfterF8CopiesTheRowFound)
{
    showAndActivate();
    run();
    const QString bin = root() + QStringLiteral("/bin/");
    for (const char *from : { "txtXML", "btnOk" }) {
        SCOPED_TRACE(from);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QWidget *start = window->findChild<QWidget *>(QLatin1StringView(from));
        start->setFocus();
        grid()->setCurrentIndex({});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        EXPECT_EQ(QApplication::focusWidget(), grid());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ERROR\t") + bin + QStringLiteral("DEMO.EXE\n"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ERROR\t") + bin + QStringLiteral("gone.dll\n"));
    }
    // Without an error to go to, F8 leaves the focus where it is.
    box("txtPath")->setText(root());
    tree.file("Clean.xml", "<fileName>bin\\demo.exe</fileName>\n");
    box("txtXML")->setText(root() + QStringLiteral("\\Clean.xml"));
    run();
    box("txtXML")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_EQ(QApplication::focusWidget(), box("txtXML"));
}

TEST_F(ErrorRowsTest, SelectedErrorCellStaysRed)
{
    showAndActivate();
    run();
    grid()->selectRow(1);
    const QImage image = grid()->viewport()->grab().toImage();
    const QRect status = grid()->visualRect(grid()->model()->index(1, 1));
    const QColor colour = image.pixelColor(status.center() + QPoint(status.width() / 4, 0));
    EXPECT_GT(colour.red(), 2 * colour.green()) << colour.name().toStdString();
    EXPECT_GT(colour.red(), 2 * colour.blue()) << colour.name().toStdString();
    // A selected OK cell takes the selection colour, not red.
    grid()->selectRow(2);
    const QImage okImage = grid()->viewport()->grab().toImage();
    const QRect ok = grid()->visualRect(grid()->model()->index(2, 1));
    const QColor okColour = okImage.pixelColor(ok.center() + QPoint(ok.width() / 4, 0));
    EXPECT_FALSE(okColour.red() > 2 * okColour.green() && okColour.red() > 2 * okColour.blue())
        << okColour.name().toStdString();
}

TEST_F(ErrorRowsTest, EachRunStartsAtTheTop)
{
    std::string lines;
    for (int i = 0; i < 400; ++i)
        lines += "<fileName>f" + std::to_string(i) + "</fileName>\n";
    tree.file("Long.xml", lines);
    box("txtXML")->setText(root() + QStringLiteral("\\Long.xml"));
    showAndActivate();
    run();
    grid()->scrollToBottom();
    ASSERT_GT(grid()->verticalScrollBar()->value(), 0);
    QTest::keyClick(window.get(), Qt::Key_F8); // a current row far down
    run();
    EXPECT_EQ(grid()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(grid()->currentIndex().isValid());
    EXPECT_TRUE(grid()->selectionModel()->selectedIndexes().isEmpty());
}

} // namespace
} // namespace tessarin
