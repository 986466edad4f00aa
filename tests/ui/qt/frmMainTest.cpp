/*
 * Drives a real frmMain through its child controls, found by object name, and compares what the
 * user would see and hear with fixed expectations. WindowFixture ties the parts together: a
 * scripted file dialog handed to the window, a demo tree on disk and a lookup that fails loudly. A
 * test that runs a check first points the two boxes at the tree with fillBoxes, since the folder
 * the window starts with is unrelated to it. Tests that send keys or close the window also show
 * and activate it first. Results are then read back from the label, its palette and the grid's
 * model.
 */
#include "frmMain.h"

#include "ColourValue.h"
#include "DemoTree.h"
#include "FakeOpenFileDialog.h"
#include "FlexGrid.h"
#include "QtPrinters.h"
#include "ReadableColours.h"
#include "TempTree.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace tessarin {
namespace {

using test::FakeOpenFileDialog;
using test::TempTree;
using test::WriteDemoTree;

// The background of an ERROR cell and the text colour of a summary with errors; white is the
// background of an OK cell.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// The window with a scripted dialog, over a real demo tree.
class WindowFixture {
public:
    // The folder goes to the window as its starting text and is not where the demo tree lies; with
    // the default, a check without fillBoxes would look under /opt/tool.
    explicit WindowFixture(std::string_view executableFolder = "/opt/tool")
    {
        auto dialog = std::make_unique<FakeOpenFileDialog>();
        // The pointer has to be taken before the move, which leaves dialog empty. It stays a plain
        // observer through which tests script answers and count shows.
        m_dialog = dialog.get();
        m_window = std::make_unique<frmMain>(executableFolder, std::move(dialog));
        WriteDemoTree(m_tree);
    }

    // The lookup matches both name and type, so a control of another kind under the right name is
    // also not found. It throws because a gtest ASSERT cannot be used in a function that returns a
    // value; gtest reports the exception as a failure of the test.
    template <class Control> Control *control(const char *name) const
    {
        auto *found = m_window->findChild<Control *>(QLatin1StringView(name));
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    QLineEdit *txtPath() const { return control<QLineEdit>("txtPath"); }
    QLineEdit *txtXML() const { return control<QLineEdit>("txtXML"); }
    QLabel *labShow() const { return control<QLabel>("labShow"); }
    FlexGrid *grid() const { return control<FlexGrid>("MSFlexGridResult"); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }

    QString root() const { return QString::fromStdString(m_tree.root().string()); }
    // Both boxes on the demo tree, the manifest named the way the window's default is.
    void fillBoxes(const QString &manifest = QStringLiteral("Test.xml")) const
    {
        txtPath()->setText(root());
        // The separator is a backslash even on a path with forward slashes: a root of /tmp/t gives
        // /tmp/t\Test.xml.
        txtXML()->setText(root() + u'\\' + manifest);
    }
    QColor summaryColour() const { return labShow()->palette().color(QPalette::WindowText); }
    // Label1 serves as the reference for the theme's text colour, to compare the summary label
    // with.
    QColor defaultLabelColour() const { return control<QLabel>("Label1")->palette().color(QPalette::WindowText); }

    // What the grid's view shows in a cell; row 0 is the header row.
    QVariant shown(int row, int col, int role = Qt::DisplayRole) const
    {
        // The model has no row for the header, so grid rows count one higher than model rows:
        // shown(1, 0) reads model row 0, and shown(0, 0) asks for the header of column 0.
        const QAbstractItemModel *model = grid()->model();
        if (row == 0)
            return model->headerData(col, Qt::Horizontal, role);
        return model->data(model->index(row - 1, col), role);
    }

    // Keyboard focus exists only in an active window; until then QApplication::focusWidget() is
    // null and a test that sends keys to it has no target.
    void showAndActivate() const
    {
        m_window->show();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            throw std::runtime_error("the window did not become active");
    }

    // Members are destroyed in reverse order, so the window goes before the folder it works on. A
    // const fixture still lets tests click and type, because constness does not pass through the
    // pointers.
    TempTree m_tree;
    FakeOpenFileDialog *m_dialog = nullptr;
    std::unique_ptr<frmMain> m_window;
};

// The boxes and the header row as the shared load fills them (every folder's
// case is in the shared logic's tests), in the window's own sizes.
TEST(LoadTest, FillsTheBoxesAndTheHeaderRow)
{
    // The space and the Chinese characters show that the folder's UTF-8 bytes reach the boxes
    // intact.
    const WindowFixture w("/opt/检查 工具");

    EXPECT_EQ(w.txtPath()->text(), QStringLiteral("/opt/检查 工具"));
    EXPECT_EQ(w.txtXML()->text(), QStringLiteral("/opt/检查 工具\\Test.xml"));
    EXPECT_EQ(w.labShow()->text(), QStringLiteral("结果说明："));
    EXPECT_EQ(w.m_window->windowTitle(), QStringLiteral("Tessarin"));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    EXPECT_EQ(w.m_window->minimumSize(), QSize(572, 531));
    EXPECT_EQ(w.m_window->maximumSize(), QSize(572, 531));

    const FlexGrid *grid = w.grid();
    // Rows counts the header, so 2 here agrees with the single model row expected below.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(w.shown(0, 0).toString(), QStringLiteral("文件路径"));
    EXPECT_EQ(w.shown(0, 1).toString(), QStringLiteral("结果"));
    // RowHeight and ColWidth speak twips, the Qt calls pixels, at 15 twips to a pixel and rounded
    // to the nearest: 350 / 15 = 23.3 gives 23, and 6700 / 15 = 446.7 gives 447.
    EXPECT_EQ(grid->RowHeight(0), 350);
    EXPECT_EQ(grid->horizontalHeader()->height(), 23);
    EXPECT_EQ(grid->ColWidth(0), 6700);
    EXPECT_EQ(grid->columnWidth(0), 447);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(w.shown(1, 0).toString(), QString());
    // An invalid value means the cell has no colour of its own; the view then paints the theme's
    // background.
    EXPECT_FALSE(w.shown(1, 1, Qt::BackgroundRole).isValid());
}

struct ControlCase {
    const char *objectName;
    const char *captionProperty; // empty for a control without a caption
    const char *caption;
    const char *accessibleName;
};

class ControlTest : public ::testing::TestWithParam<ControlCase> { };

TEST_P(ControlTest, CaptionAndAccessibleName)
{
    const WindowFixture w;
    const ControlCase &c = GetParam();
    // Looking for a plain QWidget lets one test body serve labels, boxes, buttons and the grid
    // alike.
    auto *widget = w.control<QWidget>(c.objectName);
    if (*c.captionProperty != '\0') {
        EXPECT_EQ(widget->property(c.captionProperty).toString(), QString::fromUtf8(c.caption));
    }
    // Qt keeps and frees this interface itself, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.accessibleName));
}

// Controls without a caption borrow a name: the text boxes that of the label beside them, the grid
// that of the frame around it. A group box keeps its caption in the title property, not in text.
// The object names double as test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Controls, ControlTest,
    ::testing::Values(ControlCase { "Label1", "text", "文件路径：", "文件路径：" },
        ControlCase { "txtPath", "", "", "文件路径：" }, ControlCase { "Label2", "text", "输入文件：", "输入文件：" },
        ControlCase { "txtXML", "", "", "输入文件：" }, ControlCase { "btnOpen", "text", "打开XML", "打开XML" },
        ControlCase { "Frame1", "title", "检查结果：", "检查结果：" },
        ControlCase { "labShow", "text", "结果说明：", "结果说明：" }, ControlCase { "Line1", "", "", "分隔线" },
        ControlCase { "MSFlexGridResult", "", "", "检查结果：" }, ControlCase { "btnOk", "text", "检查", "检查" },
        ControlCase { "btnUnload", "text", "关闭", "关闭" }, ControlCase { "btnAbout", "text", "关于", "关于" }),
    [](const ::testing::TestParamInfo<ControlCase> &info) { return std::string(info.param.objectName); });

struct PlaceCase {
    const char *objectName;
    const char *className;
    QRect inWindow; // logical pixels at the standard density
};

class ControlPlaceTest : public ::testing::TestWithParam<PlaceCase> { };

// Every control stands where its twips put it, of the kind its description
// names; those inside Frame1 (at 120, 1080) add its place to theirs.
TEST_P(ControlPlaceTest, KindAndPlace)
{
    const WindowFixture w;
    const PlaceCase &c = GetParam();
    auto *widget = w.control<QWidget>(c.objectName);
    // The class is compared by its meta-object name, which is why the table spells the grid with
    // its namespace.
    EXPECT_TRUE(widget->inherits(c.className)) << widget->metaObject()->className();
    // mapTo adds up the positions of the parents on the way to the window: labShow at (16, 24)
    // inside Frame1 at (8, 72) comes out at (24, 96). The size is taken unchanged.
    EXPECT_EQ(QRect(widget->mapTo(w.m_window.get(), QPoint(0, 0)), widget->size()), c.inWindow);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlPlaceTest,
    ::testing::Values(PlaceCase { "Label1", "QLabel", { 8, 8, 65, 17 } },
        PlaceCase { "txtPath", "QLineEdit", { 80, 8, 473, 25 } }, PlaceCase { "Label2", "QLabel", { 8, 40, 65, 25 } },
        PlaceCase { "txtXML", "QLineEdit", { 80, 40, 393, 25 } },
        PlaceCase { "btnOpen", "QPushButton", { 480, 40, 73, 25 } },
        PlaceCase { "Frame1", "QGroupBox", { 8, 72, 553, 417 } },
        PlaceCase { "labShow", "QLabel", { 24, 96, 521, 41 } }, PlaceCase { "Line1", "QFrame", { 16, 152, 537, 1 } },
        PlaceCase { "MSFlexGridResult", "tessarin::FlexGrid", { 16, 160, 537, 313 } },
        PlaceCase { "btnOk", "QPushButton", { 72, 496, 73, 25 } },
        PlaceCase { "btnUnload", "QPushButton", { 248, 496, 73, 25 } },
        PlaceCase { "btnAbout", "QPushButton", { 424, 496, 73, 25 } }),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.objectName); });

TEST(WindowKeysTest, TabVisitsTheControlsInTabOrder)
{
    const WindowFixture w;
    w.showAndActivate();
    // The walk below starts from txtPath, so its first recorded stop is the control after it.
    ASSERT_EQ(QApplication::focusWidget(), w.txtPath());

    QStringList visited;
    // Seven presses make one full round and end on txtPath again. Each key goes to whatever holds
    // the focus at that moment, and the grid has to let Tab out to btnAbout rather than step
    // through its cells.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited,
        QStringList(
            { QStringLiteral("btnOk"), QStringLiteral("btnUnload"), QStringLiteral("btnOpen"), QStringLiteral("txtXML"),
                QStringLiteral("MSFlexGridResult"), QStringLiteral("btnAbout"), QStringLiteral("txtPath") }));
}

TEST(WindowKeysTest, EscapeDoesNothing)
{
    const WindowFixture w;
    w.showAndActivate();
    // The key is tried both in a text box and on the window itself, as a Qt dialog would close on
    // Escape from either. The label's starting text shows that no check ran.
    QTest::keyClick(w.txtPath(), Qt::Key_Escape);
    QTest::keyClick(w.m_window.get(), Qt::Key_Escape);
    EXPECT_TRUE(w.m_window->isVisible());
    EXPECT_EQ(w.labShow()->text(), QStringLiteral("结果说明："));
    EXPECT_EQ(w.txtPath()->text(), QStringLiteral("/opt/tool"));
}

struct EnterCase {
    const char *name;
    const char *control;
    Qt::Key key; // Qt::Key_unknown: a mouse click on the control
};

class EnterTest : public ::testing::TestWithParam<EnterCase> { };

TEST_P(EnterTest, RunsTheCheckLikeTheButton)
{
    const WindowFixture w;
    w.fillBoxes();
    w.showAndActivate();
    auto *target = w.control<QWidget>(GetParam().control);
    // The focus is set first so that the key meets the window in the state a user typing there
    // would have.
    target->setFocus();
    if (GetParam().key == Qt::Key_unknown)
        QTest::mouseClick(target, Qt::LeftButton);
    else
        QTest::keyClick(target, GetParam().key);

    EXPECT_EQ(w.labShow()->text(), QStringLiteral("共检查文件数为：5"));
    // Five checked entries plus the header row.
    EXPECT_EQ(w.grid()->Rows(), 6);
    EXPECT_EQ(w.txtXML()->text(), w.root() + QStringLiteral("\\Test.xml"));
}

// Qt reports the main Return key and the keypad's Enter as different keys, so both have a case.
INSTANTIATE_TEST_SUITE_P(Keys, EnterTest,
    ::testing::Values(EnterCase { "ClickOnBtnOk", "btnOk", Qt::Key_unknown },
        EnterCase { "ReturnInTxtPath", "txtPath", Qt::Key_Return },
        EnterCase { "ReturnInTxtXML", "txtXML", Qt::Key_Return },
        EnterCase { "KeypadEnterInTxtXML", "txtXML", Qt::Key_Enter },
        EnterCase { "ReturnInTheGrid", "MSFlexGridResult", Qt::Key_Return }),
    [](const ::testing::TestParamInfo<EnterCase> &info) { return std::string(info.param.name); });

TEST(WindowKeysTest, ReturnOnAnotherFocusedButtonPressesThatButton)
{
    const WindowFixture w;
    w.fillBoxes();
    w.showAndActivate();
    w.button("btnOpen")->setFocus();
    QTest::keyClick(w.button("btnOpen"), Qt::Key_Return);
    // One show of the dialog proves that btnOpen was pressed, and the untouched label that the key
    // did not start a check as well.
    EXPECT_EQ(w.m_dialog->m_shows, 1);
    EXPECT_EQ(w.labShow()->text(), QStringLiteral("结果说明："));
}

struct ExpectedRow {
    const char *path;
    const char *status;
};

// Takes the expected rows without the header. The ASSERTs end just this helper, not the calling
// test, and keep the loop from reading rows that do not exist.
void expectRows(const WindowFixture &w, const std::vector<ExpectedRow> &rows)
{
    const FlexGrid *grid = w.grid();
    ASSERT_EQ(grid->Rows(), std::int64_t(rows.size()) + 1);
    ASSERT_EQ(grid->model()->rowCount(), int(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        const bool ok = std::string(rows[i].status) == "OK";
        EXPECT_EQ(w.shown(row, 0).toString(), QString::fromUtf8(rows[i].path)) << row;
        EXPECT_EQ(w.shown(row, 1).toString(), QString::fromUtf8(rows[i].status)) << row;
        EXPECT_FALSE(w.shown(row, 0, Qt::BackgroundRole).isValid()) << row;
        // Only the status column is coloured; the path cell in column 0 must report no background
        // at all.
        EXPECT_EQ(w.shown(row, 1, Qt::BackgroundRole).value<QColor>(), ok ? kWhite : kRed) << row;
        EXPECT_EQ(grid->RowHeight(row), 270) << row;
        // The view's own rowHeight counts from 0 without the header and answers in pixels, so grid
        // row 1 is view row 0 and 270 twips are 18 pixels.
        EXPECT_EQ(grid->rowHeight(row - 1), 18) << row;
    }
}

// A run's rows reach the view with their colours and heights; what each run
// writes, a shorter one included, is the shared logic's to test.
TEST(WindowRunTest, RowsOfARunReachTheView)
{
    const WindowFixture w;
    // One missing file makes two errors: its folder's file count is off, and the file's own row
    // fails.
    std::filesystem::remove(w.m_tree.root() / "bin/plugins/core.dll");
    w.fillBoxes();
    w.button("btnOk")->click();
    expectRows(w,
        { { "\\bin(文件个数)", "OK" }, { "\\bin\\demo.exe", "OK" }, { "\\bin\\plugins(文件个数)", "ERROR" },
            { "\\bin\\plugins\\core.dll", "ERROR" }, { "\\bin\\demo.cfg", "OK" } });
    // After the run the current cell rests on the last of the five rows, in the status column.
    EXPECT_EQ(w.grid()->Row(), 5);
    EXPECT_EQ(w.grid()->Col(), 1);
}

// The label shows the summary on two lines, red after errors and in the
// theme's colour after none; the summary of each kind of run is the shared
// logic's to test.
TEST(WindowRunTest, SummaryTextAndColourAfterErrorsAndAfterNone)
{
    const WindowFixture w;
    std::filesystem::remove(w.m_tree.root() / "bin/plugins/core.dll");
    w.fillBoxes();
    w.button("btnOk")->click();
    EXPECT_EQ(w.labShow()->text(), QStringLiteral("共检查文件数为：5\n其中共有2处错误，请仔细检查。"));
    EXPECT_EQ(w.summaryColour(), kRed);

    // Putting the file back makes the same window's next run clean, so the red left by the first
    // run has to be undone, not merely never set.
    w.m_tree.file("bin/plugins/core.dll", "core");
    w.button("btnOk")->click();
    EXPECT_EQ(w.labShow()->text(), QStringLiteral("共检查文件数为：5"));
    EXPECT_EQ(w.summaryColour(), w.defaultLabelColour());
}

// The summary stays red on every frame and gets a background it reads on
// where the frame's own is too dark (or too close to the red) for it.
struct FrameCase {
    const char *name;
    QColor frame;
    // Whether the label must paint a background of its own while the summary is red.
    bool ownBackground;
};

void PrintTo(const FrameCase &c, std::ostream *out)
{
    *out << c.name;
}

class SummaryFrameTest : public ::testing::TestWithParam<FrameCase> { };

TEST_P(SummaryFrameTest, RedSummaryReadsOnTheFrame)
{
    const FrameCase &c = GetParam();
    const WindowFixture w;
    // A theme of the frame's lightness throughout: light text on dark, dark on light.
    const bool dark = c.frame.lightness() < 128;
    // Lightness is the mean of the largest and smallest channel: (34, 32, 32) gives 33 and counts
    // as dark, while (128, 128, 128) gives 128 and just counts as light, with black text. The
    // palette is set before the check, so the run meets the theme already in place.
    QPalette palette = w.m_window->palette();
    palette.setColor(QPalette::Window, c.frame);
    palette.setColor(QPalette::Button, c.frame);
    palette.setColor(QPalette::Base, dark ? c.frame.darker(130) : QColor(Qt::white));
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, dark ? Qt::white : Qt::black);
    w.m_window->setPalette(palette);
    std::filesystem::remove(w.m_tree.root() / "bin/plugins/core.dll");
    w.fillBoxes();
    w.button("btnOk")->click();

    QLabel *label = w.labShow();
    EXPECT_EQ(w.summaryColour(), kRed);
    EXPECT_EQ(label->autoFillBackground(), c.ownBackground);
    // Without a fill of its own the label is transparent, and the frame's colour is what lies
    // behind the text.
    const QColor shownBack = label->autoFillBackground() ? label->palette().color(QPalette::Window) : c.frame;
    EXPECT_GE(forms::ContrastRatio(ValueFromColour(kRed), ValueFromColour(shownBack)), forms::kLeastContrast)
        << shownBack.name().toStdString();
    // What the label shows: red text on that background.
    w.m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.m_window.get()));
    const QImage image = label->grab().toImage();
    // A point near the lower right corner, clear of the text, shows the background really painted,
    // not just the one the palette names.
    EXPECT_EQ(image.pixelColor(label->width() - 2, label->height() - 2), shownBack);
    // Smoothed glyph edges blend with the background, so one pixel of exact red is enough, and the
    // search stops there.
    bool redText = false;
    for (int y = 0; y < image.height() && !redText; ++y) {
        for (int x = 0; x < image.width() && !redText; ++x)
            redText = image.pixelColor(x, y) == kRed;
    }
    EXPECT_TRUE(redText);

    // A clean run gives the theme's colours back.
    w.m_tree.file("bin/plugins/core.dll", "core");
    w.button("btnOk")->click();
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(w.summaryColour(), palette.color(QPalette::WindowText));
}

// By the WCAG formula pure red reaches about 3.5:1 on the light face and 4.0:1 on the near-black
// frame, but 2.0:1 on dark grey and 1.0:1 on mid grey; the last two therefore need the label's own
// background.
INSTANTIATE_TEST_SUITE_P(Frames, SummaryFrameTest,
    ::testing::Values(FrameCase { "LightFace", QColor(239, 239, 239), false },
        FrameCase { "NearBlackFrame", QColor(34, 32, 32), false },
        FrameCase { "DarkGreyFrame", QColor(80, 80, 80), true },
        FrameCase { "MidGreyFrame", QColor(128, 128, 128), true }),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

// The browse is the shared one (its cases are in the shared logic's tests);
// the window wires btnOpen to it with Qt's texts of the description and puts
// the dialog's path into the box as the window text naming that file.
TEST(BrowseTest, ChosenFileReplacesTheBoxAndCancelChangesNothing)
{
    const WindowFixture w;
    w.txtXML()->setText(QStringLiteral("typed.xml"));
    // The answers are for the two clicks in turn; the null string stands for a cancelled dialog.
    w.m_dialog->m_answers = { QStringLiteral("/data/清单.xml"), QString() };
    QTest::mouseClick(w.button("btnOpen"), Qt::LeftButton);
    EXPECT_EQ(w.txtXML()->text(), QStringLiteral("/data/清单.xml"));
    QTest::mouseClick(w.button("btnOpen"), Qt::LeftButton);

    EXPECT_EQ(w.txtXML()->text(), QStringLiteral("/data/清单.xml"));
    // The second show proves that the box kept its text because of the cancel, not because the
    // click went nowhere.
    EXPECT_EQ(w.m_dialog->m_shows, 2);
    // The dialog is handed the filter in its pipe form, not in Qt's own style of a name with
    // patterns in brackets.
    EXPECT_EQ(w.m_dialog->m_filter, QStringLiteral("xml|*.xml"));
    EXPECT_EQ(w.m_dialog->m_title, QStringLiteral("打开XML文件"));
}

struct CloseCase {
    const char *name;
    bool checkFirst;
    bool closeBox; // the title bar's close box instead of btnUnload
};

class CloseTest : public ::testing::TestWithParam<CloseCase> { };

TEST_P(CloseTest, EndsTheProgramWithoutAsking)
{
    const WindowFixture w;
    w.fillBoxes();
    w.showAndActivate();
    if (GetParam().checkFirst)
        w.button("btnOk")->click();

    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    const bool closeBox = GetParam().closeBox;
    // The close is queued so that it happens inside exec() below. Closing earlier would leave no
    // event loop to end, and exec() would then run until the guard stops it.
    QTimer::singleShot(0, w.m_window.get(), [&w, closeBox] {
        if (closeBox)
            w.m_window->close();
        else
            QTest::mouseClick(w.button("btnUnload"), Qt::LeftButton);
    });
    // If the window stayed, the loop would run on: end it and fail.
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(10'000);
    const int status = QApplication::exec();

    EXPECT_FALSE(timedOut);
    // The guard's quit() also yields status 0, so this line alone could not tell a proper close
    // from a timeout; timedOut does.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lastWindowClosed.count(), 1);
    EXPECT_FALSE(w.m_window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
    ::testing::Values(CloseCase { "BtnUnload", false, false }, CloseCase { "BtnUnloadAfterACheck", true, false },
        CloseCase { "CloseBox", false, true }),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

// The About button opens the About window application-modally: until it is
// closed, clicks and keys sent to the main window reach nothing.
TEST(WindowAboutTest, AboutIsModalOverTheMainWindow)
{
    WindowFixture w;
    w.fillBoxes();
    w.showAndActivate();
    // With the focus here, a key that got past the modal window would change the path text
    // compared at the end.
    w.txtPath()->setFocus();
    const QString pathBefore = w.txtPath()->text();
    // Events go to the QWindow because Qt drops input for a modally blocked window at that level;
    // sent straight to a widget they would bypass the block. The handle exists once the window has
    // been shown, and the click point must be in the window's coordinates.
    QWindow *mainWindow = w.m_window->windowHandle();
    QPushButton *btnOk = w.button("btnOk");
    const QPoint okCentre = btnOk->mapTo(w.m_window.get(), btnOk->rect().center());

    QString openedName;
    // These steps must be queued before the click on btnAbout, which does not return until the
    // About window is closed; they run while it is open. If none appears within 5 seconds,
    // openedName stays empty and the test fails.
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000))
            return;
        QWidget *about = QApplication::activeModalWidget();
        openedName = about->objectName();
        QTest::mouseClick(mainWindow, Qt::LeftButton, {}, okCentre);
        QTest::keyClick(mainWindow, Qt::Key_X);
        // Escape goes to the About window and closes it, which lets the click below return.
        QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
    });
    // Never leave a modal window behind, whatever happens above.
    QTimer::singleShot(10000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::mouseClick(w.button("btnAbout"), Qt::LeftButton);

    EXPECT_EQ(openedName, QStringLiteral("frmAbout"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(w.labShow()->text(), QStringLiteral("结果说明：")); // no check ran
    EXPECT_EQ(w.txtPath()->text(), pathBefore);
}

} // namespace
} // namespace tessarin
