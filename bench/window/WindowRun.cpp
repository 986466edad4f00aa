// tessarin-window-run: opens the main window (offscreen unless a platform is
// chosen), puts ROOT and MANIFEST in its boxes and presses the check button,
// timing each press from the click to the written summary. With --fill N it
// instead records N results straight into the window's grid, timing the grid alone.
// With --tip, F8 goes to the first ERROR row after the runs, and --grab takes
// the reason's tooltip along.
#include "EngineText.h"
#include "FlexGrid.h"
#include "HeapTuning.h"
#include "ResultLedger.h"
#include "Translate.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char kUsage[] = "usage: tessarin-window-run [--repeat N] [--grab FILE.png] [--tip] ROOT MANIFEST\n"
                      "       tessarin-window-run --fill N\n";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void settle()
{
    // Deferred layout, then the paint it asks for.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window as the screen shows it, with the tooltip over it if one is
// shown: a tooltip is a window of its own, which the window's grab leaves out.
QPixmap grabWithTooltip(QWidget &window)
{
    const QPixmap shown = window.grab();
    QWidget *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits("QTipLabel"))
            tip = widget;
    }
    if (tip == nullptr)
        return shown;
    const QRect windowArea(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect tipArea(tip->mapToGlobal(QPoint(0, 0)), tip->size());
    const QRect area = windowArea.united(tipArea);
    QPixmap both(area.size());
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(windowArea.topLeft() - area.topLeft(), shown);
    painter.drawPixmap(tipArea.topLeft() - area.topLeft(), tip->grab());
    return both;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    // As the program does: its windows are Chinese whatever the locale.
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    tessarin::KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    int repeat = 1;
    int fill = 0;
    QString grabFile;
    bool tip = false;
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--")) && args.size() >= 2) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--tip")) {
            tip = true;
            continue;
        }
        const QString value = args.takeFirst();
        if (option == QStringLiteral("--repeat"))
            repeat = std::max(1, value.toInt());
        else if (option == QStringLiteral("--grab"))
            grabFile = value;
        else if (option == QStringLiteral("--fill"))
            fill = std::max(1, value.toInt());
        else
            args = QStringList { option };
    }
    if (args.size() != (fill > 0 ? 0 : 2)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    tessarin::frmMain window(tessarin::ExecutableFolder());
    window.show();
    settle();

    if (fill > 0) {
        auto *grid = window.findChild<tessarin::FlexGrid *>(QStringLiteral("MSFlexGridResult"));
        tessarin::ResultLedger ledger(*grid);
        QElapsedTimer clock;
        clock.start();
        {
            // As the window's click does: the view is told once, at the end.
            const tessarin::FlexGrid::Batch batch(*grid);
            ledger.StartRun();
            for (int i = 1; i <= fill; ++i)
                ledger.AddResultRow(i % 10 ? tessarin::kStatusTrue : tessarin::kStatusFalse,
                    "\\d" + std::to_string(i / 108) + "\\f" + std::to_string(i % 108));
        }
        const double filled = double(clock.nsecsElapsed()) / 1e6;
        settle();
        window.repaint();
        std::printf(
            "fill_rows %d\nfill_ms %.1f\nfill_to_painted_ms %.1f\n", fill, filled, double(clock.nsecsElapsed()) / 1e6);
        return 0;
    }
    // From the argument bytes, which Qt's own decoding would not keep in
    // every locale.
    window.findChild<QLineEdit *>(QStringLiteral("txtPath"))->setText(tessarin::ToWindowText(argv[argc - 2]));
    window.findChild<QLineEdit *>(QStringLiteral("txtXML"))->setText(tessarin::ToWindowText(argv[argc - 1]));
    auto *btnOk = window.findChild<QPushButton *>(QStringLiteral("btnOk"));
    auto *labShow = window.findChild<QLabel *>(QStringLiteral("labShow"));

    // One untimed click first, so the timed ones all start from a full grid.
    btnOk->click();
    settle();
    std::vector<double> toSummary;
    std::vector<double> toPainted;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer clock;
        clock.start();
        btnOk->click();
        toSummary.push_back(double(clock.nsecsElapsed()) / 1e6);
        settle();
        window.repaint();
        toPainted.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    std::printf("runs %d\n", repeat);
    std::printf("click_to_summary_ms median %.1f min %.1f max %.1f\n", median(toSummary),
        *std::min_element(toSummary.begin(), toSummary.end()), *std::max_element(toSummary.begin(), toSummary.end()));
    std::printf("click_to_painted_ms median %.1f\n", median(toPainted));
    std::printf("summary %s\n", tessarin::ToEngineText(labShow->text().replace(u'\n', QStringLiteral(" / "))).c_str());
    if (tip) {
        window.findChild<QAction *>(QStringLiteral("actNextError"))->trigger();
        settle();
    }
    if (!grabFile.isEmpty() && !grabWithTooltip(window).save(grabFile)) {
        std::fprintf(stderr, "tessarin-window-run: cannot write %s\n", grabFile.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
