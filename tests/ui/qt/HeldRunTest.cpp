// A run held at a slow disk: the window goes on painting, takes no input,
// and shows the busy cursor until the run's rows and summary are in; a close
// waits for them.
#include "CheckEngine.h"
#include "EngineText.h"
#include "FakeOpenFileDialog.h"
#include "FlexGrid.h"
#include "HeldServices.h"
#include "MemoryGrid.h"
#include "TempTree.h"
#include "WindowRunTree.h"
#include "frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

using test::FakeOpenFileDialog;
using test::HeldServices;
using test::MemoryGrid;
using test::RunGate;
using test::TempTree;

// Counts the paints of a window and its controls.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

bool waitCursorShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(HeldRunTest, PaintsAndTakesNoInputWhileARunIsHeld)
{
    const TempTree tree;
    const std::string xml = WriteWindowRunTree(tree, 50, 5);
    // What the engine gives for the same tree over a grid of its own.
    MemoryGrid direct;
    const RunSummary expected = RunOverMemoryGrid(direct, tree, xml);

    RunGate gate;
    frmMain window("/opt/tool", std::make_unique<FakeOpenFileDialog>(), nullptr, std::make_unique<HeldServices>(gate));
    auto *txtPath = window.findChild<QLineEdit *>(QStringLiteral("txtPath"));
    auto *btnOk = window.findChild<QPushButton *>(QStringLiteral("btnOk"));
    auto *labShow = window.findChild<QLabel *>(QStringLiteral("labShow"));
    auto *grid = window.findChild<FlexGrid *>(QStringLiteral("MSFlexGridResult"));
    txtPath->setText(ToWindowText(tree.rootText()));
    window.findChild<QLineEdit *>(QStringLiteral("txtXML"))->setText(ToWindowText(xml));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCount count;
    window.installEventFilter(&count);

    // While the run waits at the gate: the cursor, a paint, and input of
    // every kind; then the run goes on.
    bool busy = false;
    bool painted = false;
    bool openAfterClose = false;
    int paintsBefore = -1;
    QTimer during;
    during.setInterval(10);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!gate.Reached())
            return;
        if (paintsBefore < 0) {
            busy = waitCursorShown();
            paintsBefore = count.paints;
            window.update();
            QTest::mouseClick(btnOk, Qt::LeftButton);
            QTest::keyClicks(txtPath, QStringLiteral("x"));
            QTest::keyClick(&window, Qt::Key_Return);
            window.close();
            return;
        }
        painted = count.paints > paintsBefore;
        openAfterClose = window.isVisible();
        during.stop();
        gate.Open();
    });
    during.start();
    QTest::mouseClick(btnOk, Qt::LeftButton);
    during.stop();
    gate.Open();

    EXPECT_TRUE(busy) << "no busy cursor during the run";
    EXPECT_TRUE(painted) << "the window did not paint during the run";
    EXPECT_EQ(gate.Passes(), 1) << "input during the run started another";
    EXPECT_EQ(txtPath->text(), ToWindowText(tree.rootText()));
    EXPECT_TRUE(openAfterClose) << "a close during the run closed the window";
    EXPECT_FALSE(window.isVisible()) << "a close during the run was lost";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_EQ(labShow->text(), ToWindowText(expected.text).replace(u'\r', u'\n'));
    const QAbstractItemModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), direct.Rows() - 1);
    for (int row = 1; row < direct.Rows(); ++row) {
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(model->data(model->index(row - 1, col)).toString(), ToWindowText(direct.row(row).cells[col].text))
                << row;
    }
}

} // namespace
} // namespace tessarin
