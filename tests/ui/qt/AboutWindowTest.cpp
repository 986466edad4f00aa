// The About window: its texts, layout and keys, its modal hold over the other
// windows, and its message box.
#include "FakeRegistry.h"
#include "FakeServices.h"
#include "LineControl.h"
#include "PosixDirectorySearch.h"
#include "QtMessageBox.h"
#include "TempTree.h"
#include "frmAbout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace tessarin;

namespace {

const std::string kUnavailable = "System Information Is Unavailable At This Time";

// Services for a window whose viewer is never found.
struct NoViewer {
    // Tests declare these services before the window, so the window, which uses them when its
    // button is pressed, is destroyed first.
    FakeRegistry registry;
    FakeProgramLauncher launcher;
    posix::PosixDirectorySearch search;
    FakeMessageBox messageBox;
};

// Finds a child at any depth by its object name; the result is null if there is none.
QWidget *control(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(QLatin1String(name));
}

// 15 twips make a pixel at 96 dots per inch (1440 / 96). The places used here divide without
// remainder, for example 3885 / 15 = 259.
QRect fromTwips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test of the same name. Q_OBJECT in a source file is also why the moc file is included at
// the end.
class AboutWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
    void descriptionHasElevenBlanksAndAContact();
    void layout_data();
    void layout();
    void windowFrameAndPlace();
    void onlyTheButtonsTakeFocus();
    void etchedRule();
    void closingKeys_data();
    void closingKeys();
    void unavailableViewerLeavesWindowOpen();
    void accessKeyStartsSysInfo();
    void messageBoxHasOkOnlyAndTheApplicationsName();
    void otherWindowsTakeNoInputWhileOpen();
    void ownServicesStartTheViewerFoundOnPath();
};

void AboutWindowTest::texts_data()
{
    // The column names and types must match the QFETCH lines of the test that reads them.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("lblTitle") << QStringLiteral("lblTitle") << QStringLiteral("Tessarin");
    QTest::newRow("lblVersion") << QStringLiteral("lblVersion") << QStringLiteral("Version：2004");
    QTest::newRow("cmdOK") << QStringLiteral("cmdOK") << QStringLiteral("关闭");
    // The ampersand makes 系 the access key and stays part of the text property.
    QTest::newRow("cmdSysInfo") << QStringLiteral("cmdSysInfo") << QStringLiteral("&系统...");
}

void AboutWindowTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    frmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
    QWidget *widget = about.findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    // Read as a property so that one check serves both labels and buttons.
    QCOMPARE(widget->property("text").toString(), text);
}

void AboutWindowTest::descriptionHasElevenBlanksAndAContact()
{
    frmAbout about;
    auto *label = about.findChild<QLabel *>(QStringLiteral("lblDescription"));
    QVERIFY(label != nullptr);
    const QString text = label->text();
    const QString head = QStringLiteral("功能：主要是针对程序安装后文件的检查。");
    const QString contact = QStringLiteral("联系：");
    QVERIFY(text.startsWith(head));
    const qsizetype contactAt = text.indexOf(contact);
    // Takes everything between the two fixed texts, so a tab or a line break among the blanks
    // fails as well as a wrong count.
    QCOMPARE(text.mid(head.size(), contactAt - head.size()), QString(11, QLatin1Char(' ')));
    QCOMPARE(text.mid(contactAt + contact.size()), QStringLiteral("support@example.org"));
    // Blanks are kept as they are, not folded as in rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void AboutWindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("lblTitle") << QStringLiteral("lblTitle") << fromTwips(480, 240, 3885, 480);
    QTest::newRow("lblVersion") << QStringLiteral("lblVersion") << fromTwips(480, 780, 3885, 225);
    QTest::newRow("lblDescription") << QStringLiteral("lblDescription") << fromTwips(480, 1200, 3885, 525);
    QTest::newRow("cmdOK") << QStringLiteral("cmdOK") << fromTwips(720, 2160, 1260, 345);
    QTest::newRow("cmdSysInfo") << QStringLiteral("cmdSysInfo") << fromTwips(3000, 2160, 1245, 345);
}

void AboutWindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    frmAbout about;
    QWidget *widget = about.findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    // The window is not shown here, so the places must be set by its constructor. geometry()
    // counts from the parent widget.
    QCOMPARE(widget->geometry(), geometry);
}

void AboutWindowTest::windowFrameAndPlace()
{
    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The client area at its stored place, not centred; the user cannot resize it.
    QCOMPARE(about.geometry(), fromTwips(2340, 1935, 4695, 2700));
    // Equal minimum and maximum sizes are how Qt holds a window at a fixed size.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    const Qt::WindowFlags flags = about.windowFlags();
    // Window types share bits with one another, so the type is compared whole under the mask;
    // testFlag would not tell them apart reliably.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

void AboutWindowTest::onlyTheButtonsTakeFocus()
{
    frmAbout about;
    about.show();
    // Waits for the active window, not just a visible one, because focusWidget() gives nothing
    // useful until the window has the focus.
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QWidget *ok = control(about, "cmdOK");
    QWidget *sysInfo = control(about, "cmdSysInfo");
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sysInfo);
    // The second Tab comes back to the first button, which shows that no third control is in the
    // chain.
    QTest::keyClick(sysInfo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
}

void AboutWindowTest::etchedRule()
{
    frmAbout about;
    // Both lines bear the same object name and are told apart by their index.
    const QList<LineControl *> elements = about.findChildren<LineControl *>(QStringLiteral("Line1"));
    QCOMPARE(elements.size(), 2);
    for (const LineControl *element : elements) {
        if (element->index() == 0) {
            QCOMPARE(element->from(), QPoint(105 / 15, 1980 / 15));
            QCOMPARE(element->to(), QPoint(4440 / 15, 1980 / 15));
            QCOMPARE(element->colour(), QColor(Qt::white));
            QCOMPARE(element->lineWidth(), 2);
        } else {
            QCOMPARE(element->index(), 1);
            QCOMPARE(element->from(), QPoint(120 / 15, 1965 / 15));
            QCOMPARE(element->to(), QPoint(4440 / 15, 1965 / 15));
            QCOMPARE(element->colour(), QColor(128, 128, 128));
            QCOMPARE(element->lineWidth(), 1);
        }
    }
    // As drawn: a grey row with a white one under it, between texts and buttons.
    const QImage image = about.grab().toImage();
    // A column that both lines cross: they run from pixel 7 or 8 to 296.
    const int x = 150;
    // The rows follow from the twips: 1965 / 15 = 131 for grey and 1980 / 15 = 132 for white.
    // Image rows equal window pixels only at a scale factor of 1.
    QCOMPARE(image.pixelColor(x, 131), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(x, 132), QColor(Qt::white));
    QCOMPARE(image.pixelColor(x, 129), about.palette().color(QPalette::Window));
}

void AboutWindowTest::closingKeys_data()
{
    QTest::addColumn<int>("key");
    // Qt has separate codes for the main Return key and the keypad's Enter, so each is tried.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Opened as the main window opens it, the window closes by pressing cmdOK.
void AboutWindowTest::closingKeys()
{
    QFETCH(int, key);
    NoViewer services;
    frmAbout about(services.registry, services.launcher, services.search, services.messageBox);
    // Counts presses of cmdOK, so a window that closed by Escape's usual reject, without the
    // button, is told apart from one closed through it.
    QSignalSpy okClicks(about.findChild<QPushButton *>(QStringLiteral("cmdOK")), &QAbstractButton::clicked);
    // exec() below blocks, so the key press is queued first and runs inside the dialog's own event
    // loop.
    QTimer::singleShot(0, &about, [&] {
        if (QTest::qWaitForWindowActive(&about))
            QTest::keyClick(about.windowHandle(), Qt::Key(key));
    });
    // Only reached when the key did not close the window.
    QTimer::singleShot(10000, &about, &QDialog::reject);

    about.exec();

    // Stays 0 if the fallback timer had to close the window, so a key that does nothing fails
    // here.
    QCOMPARE(okClicks.count(), 1);
    QVERIFY(!about.isVisible());
    QVERIFY(services.messageBox.shown.empty());
}

void AboutWindowTest::unavailableViewerLeavesWindowOpen()
{
    NoViewer services;
    frmAbout about(services.registry, services.launcher, services.search, services.messageBox);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // Clicked twice to show that the button still works after the first message and that each
    // click reports again.
    QTest::mouseClick(control(about, "cmdSysInfo"), Qt::LeftButton);
    QTest::mouseClick(control(about, "cmdSysInfo"), Qt::LeftButton);

    QCOMPARE(services.messageBox.shown, (std::vector<std::string> { kUnavailable, kUnavailable }));
    QVERIFY(about.isVisible());
    QVERIFY(services.launcher.launched.empty());
}

void AboutWindowTest::accessKeyStartsSysInfo()
{
    NoViewer services;
    frmAbout about(services.registry, services.launcher, services.search, services.messageBox);
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));

    // A key beyond ASCII goes with its text: keyClick only spells ASCII ones.
    QTest::sendKeyEvent(QTest::Click, about.windowHandle(), Qt::Key(u'系'), QString(QChar(u'系')), Qt::AltModifier);

    // Keeps the event loop running until the message arrives, so the test does not depend on the
    // button being pressed within sendKeyEvent.
    QTRY_COMPARE(services.messageBox.shown.size(), std::size_t(1));
    QVERIFY(about.isVisible());
}

void AboutWindowTest::messageBoxHasOkOnlyAndTheApplicationsName()
{
    NoViewer services;
    frmAbout about(services.registry, services.launcher, services.search, services.messageBox);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QtMessageBox messageBox(&about);

    QString text;
    QString title;
    QList<QAbstractButton *> buttons;
    QWidget *owner = nullptr;
    // Starts with an icon other than the expected one, so that a box that was never found cannot
    // pass the check for NoIcon.
    QMessageBox::Icon icon = QMessageBox::Critical;
    // Show() does not return until the box is closed, so the box is inspected and answered from
    // its event loop. The values are copied out for the checks after it.
    QTimer::singleShot(0, &about, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        text = box->text();
        title = box->windowTitle();
        buttons = box->buttons();
        owner = box->parentWidget();
        icon = box->icon();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Closes a box that is still open after ten seconds, so that the test goes on to its checks
    // instead of hanging.
    QTimer::singleShot(10000, &about, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });

    messageBox.Show(kUnavailable);

    QCOMPARE(text, QStringLiteral("System Information Is Unavailable At This Time"));
    // Only the number of buttons is used, as the box and the buttons the list points to may be
    // gone by now.
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(title, QGuiApplication::applicationDisplayName());
    QCOMPARE(owner, &about);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(about.isVisible());
}

// While it is open, clicks and keys sent to another window by the window
// system do not reach it; once closed, they do.
void AboutWindowTest::otherWindowsTakeNoInputWhileOpen()
{
    QWidget mainWindow; // stands in for the main window
    auto *box = new QLineEdit(&mainWindow);
    box->setGeometry(10, 10, 200, 24);
    auto *button = new QPushButton(QStringLiteral("关于"), &mainWindow);
    button->setGeometry(10, 50, 100, 30);
    int clicks = 0;
    connect(button, &QPushButton::clicked, &mainWindow, [&] { ++clicks; });
    mainWindow.setGeometry(400, 300, 240, 100);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    // With the focus in the box, a key that did get through would leave its letter there.
    box->setFocus();

    NoViewer services;
    frmAbout about(services.registry, services.launcher, services.search, services.messageBox);
    // Recorded from inside the timer, since the window is modal only while exec() runs, and
    // checked afterwards.
    bool heldModal = false;
    QTimer::singleShot(0, &about, [&] {
        if (!QTest::qWaitForWindowActive(&about))
            return;
        heldModal = QApplication::activeModalWidget() == &about && about.windowModality() == Qt::ApplicationModal;
        // Click and key go to the window handle, not to the widgets, so that they take the path of
        // real input, on which Qt applies modal blocking.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QTest::keyClick(mainWindow.windowHandle(), Qt::Key_X);
        // Ends exec() once the blocked input has been sent.
        QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
    });
    QTimer::singleShot(10000, &about, &QDialog::reject);

    about.exec();

    QVERIFY(heldModal);
    QCOMPARE(clicks, 0);
    QCOMPARE(box->text(), QString());

    // The same click and key are sent again with the dialog closed. That they now arrive shows
    // that the zero clicks and empty text above came from the modal hold, not from badly aimed
    // input.
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    // The click may have moved the focus to the button, so the box needs it back before the key.
    box->setFocus();
    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_X);
    QCOMPARE(clicks, 1);
    QCOMPARE(box->text(), QStringLiteral("x"));
}

// The window as the main window makes it: this system's registry names the
// viewer found on PATH and the launcher starts it.
void AboutWindowTest::ownServicesStartTheViewerFoundOnPath()
{
    test::TempTree scratch;
    const std::filesystem::path marker = scratch.root() / "started";
    // The script writes the path it was started by under a temporary name and then renames it. The
    // marker therefore appears complete, and the wait below cannot read a half-written file.
    scratch.file("bin/hardinfo",
        "#!/bin/sh\nprintf '%s' \"$0\" > \"" + marker.string() + ".tmp\"\nmv \"" + marker.string() + ".tmp\" \""
            + marker.string() + "\"\n",
        std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    // Placed in front, so that the script is found before a hardinfo installed on the machine.
    qputenv("PATH", QByteArray((scratch.root() / "bin").c_str()) + ':' + oldPath);
    frmAbout about;
    // Restored before StartSysInfo runs, so the viewer has to be looked up on PATH while the
    // window is being constructed.
    qputenv("PATH", oldPath);

    bool messageShown = false;
    // A message box here would mean that the viewer was not started. It is noted and closed so
    // that StartSysInfo can return and the test can fail.
    QTimer::singleShot(10000, &about, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            messageShown = true;
            box->close();
        }
    });
    about.StartSysInfo();

    QVERIFY(!messageShown);
    // Bounded so that a viewer that never ran fails instead of hanging.
    for (int i = 0; i < 2000 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above lasts about 2000 × 10 ms = 20 s at most. If the marker is still absent, the
    // line read stays empty and the comparison fails.
    std::ifstream in(marker);
    std::string started;
    std::getline(in, started);
    // The full path shows that the script in the scratch directory ran, not another program of
    // that name.
    QCOMPARE(QString::fromStdString(started), QString::fromStdString((scratch.root() / "bin/hardinfo").string()));
}

// Supplies main() with the application object that the widgets need.
QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
