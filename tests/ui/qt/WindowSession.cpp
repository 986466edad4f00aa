// tessarin-window-session: one scripted user session of the main window, set
// up as the program sets it up. It starts, optionally types a root into the
// path box, browses with the real file dialog (types the file's name into the
// dialog and presses its open button), presses 检查 when asked, and then 关闭.
// It prints what the window showed, one "what<TAB>text" line each, in UTF-8:
//   path, manifest   the boxes at start-up
//   browsed          the manifest box after the browse
//   row              a grid row: status<TAB>path
//   summary          each line of the summary
// Exit status: 0 when the session went as scripted, 1 when the dialog never
// opened or the program did not end by 关闭, 2 on a usage error.
#include "FlexGrid.h"
#include "Platform.h"
#include "ProgramSetup.h"
#include "SessionBus.h"
#include "Translate.h"
#include "frmMain.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[] = "usage: tessarin-window-session [--root TEXT] [--browse FILE] [--check]\n";

void say(const char *what, const QString &text)
{
    std::printf("%s\t%s\n", what, text.toUtf8().constData());
}

template <class Control> Control *control(const QWidget &window, const char *name)
{
    return window.findChild<Control *>(QLatin1StringView(name));
}

enum class Answer { NotOpen, Answered, Unanswerable };

// Fills in the file dialog if it is open and presses its open button; the
// dialog's exec() then returns into the window's browse handler.
Answer answerTheDialog(const QString &file)
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
        return Answer::NotOpen;
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (name == nullptr || buttons == nullptr || buttons->button(QDialogButtonBox::Open) == nullptr) {
        dialog->reject();
        return Answer::Unanswerable;
    }
    name->setText(file);
    buttons->button(QDialogButtonBox::Open)->click();
    return Answer::Answered;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    const char *root = nullptr;
    const char *browse = nullptr;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (std::strcmp(argv[i], "--browse") == 0 && i + 1 < argc) {
            browse = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    tessarin::KeepNoSessionBusStarted();
    QApplication app(argc, argv);
    const tessarin::ProgramSetup setup;
    tessarin::frmMain window(tessarin::ExecutableFolder());
    window.show();
    say("path", control<QLineEdit>(window, "txtPath")->text());
    say("manifest", control<QLineEdit>(window, "txtXML")->text());

    if (root != nullptr)
        control<QLineEdit>(window, "txtPath")->setText(QString::fromUtf8(root));
    if (browse != nullptr) {
        // The name as Qt's file classes spell it, as the dialog shows it.
        const QString file = QFile::decodeName(browse);
        bool answered = false;
        int triesLeft = 250;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const Answer answer = answerTheDialog(file);
            answered = answer == Answer::Answered;
            if (answer != Answer::NotOpen || --triesLeft == 0) {
                poll.stop();
                // Not Qt's own dialog: end the browse rather than wait on it.
                if (QWidget *other = QApplication::activeModalWidget(); other != nullptr && !answered)
                    other->close();
            }
        });
        poll.start();
        control<QPushButton>(window, "btnOpen")->click();
        if (!answered) {
            std::fputs("tessarin-window-session: the file dialog did not open\n", stderr);
            return 1;
        }
        say("browsed", control<QLineEdit>(window, "txtXML")->text());
    }
    if (check) {
        control<QPushButton>(window, "btnOk")->click();
        const QAbstractItemModel *model = control<tessarin::FlexGrid>(window, "MSFlexGridResult")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            say("row", model->index(row, 1).data().toString() + u'\t' + model->index(row, 0).data().toString());
        }
        for (const QString &line : control<QLabel>(window, "labShow")->text().split(u'\n'))
            say("summary", line);
    }

    // 关闭 once the loop runs; if the window stayed, end the loop and fail.
    bool closed = false;
    QTimer closeSoon;
    closeSoon.setSingleShot(true);
    QObject::connect(&closeSoon, &QTimer::timeout, [&window, &closed] {
        control<QPushButton>(window, "btnUnload")->click();
        closed = !window.isVisible();
    });
    closeSoon.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10'000);
    const int status = QApplication::exec();
    return closed && status == 0 ? 0 : 1;
}
