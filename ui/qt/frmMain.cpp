#include "frmMain.h"

#include "ColourValue.h"
#include "EngineText.h"
#include "FlexGrid.h"
#include "MainForm.h"
#include "ManifestBrowse.h"
#include "QtFormBuilder.h"
#include "QtOpenFileDialog.h"
#include "ReadableColours.h"
#include "RunEventLoop.h"
#include "frmAbout.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessarin {

namespace {

using forms::kMainForm;

QString formText(std::string_view utf8)
{
    return QtFormBuilder::Text(utf8);
}

// The busy cursor for as long as a run blocks the window.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

frmMain::frmMain(std::string_view executableFolder, std::unique_ptr<OpenFileDialog> cdl, QWidget *parent,
    std::unique_ptr<CheckServices> services)
    : QWidget(parent)
    , m_executableFolder(executableFolder)
    , m_cdl(std::move(cdl))
{
    createControls();
    if (!m_cdl)
        m_cdl = std::make_unique<QtOpenFileDialog>(this);
    if (!services)
        services = MakeCheckServices();
    m_logic
        = std::make_unique<MainWindowLogic>(*m_MSFlexGridResult, m_MSFlexGridResult->Results(), std::move(services));
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::createControls()
{
    QtFormBuilder form(*this);
    form.Window(kMainForm.window);
    // The layout was drawn for a 9-point face; the desktop's family at that
    // size keeps every caption inside its control.
    QFont windowFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    windowFont.setPointSize(9);
    setFont(windowFont);
    form.Controls(kMainForm.Controls(), &kMainForm.grid);
    form.Line(kMainForm.Line1);
    form.Focus(kMainForm.Controls(), kMainForm.window.defaultButton);

    m_txtPath = form.Find<QLineEdit>(kMainForm.txtPath);
    m_txtXML = form.Find<QLineEdit>(kMainForm.txtXML);
    m_Frame1 = form.Find<QGroupBox>(kMainForm.Frame1);
    m_labShow = form.Find<QLabel>(kMainForm.labShow);
    m_MSFlexGridResult = form.Find<FlexGrid>(kMainForm.MSFlexGridResult);
    m_btnOk = form.Find<QPushButton>(kMainForm.btnOk);
    connect(m_btnOk, &QPushButton::clicked, this, &frmMain::btnOk_Click);
    connect(form.Find<QPushButton>(kMainForm.btnOpen), &QPushButton::clicked, this, &frmMain::btnOpen_Click);
    connect(form.Find<QPushButton>(kMainForm.btnUnload), &QPushButton::clicked, this, &frmMain::btnUnload_Click);
    connect(form.Find<QPushButton>(kMainForm.btnAbout), &QPushButton::clicked, this, &frmMain::btnAbout_Click);
}

void frmMain::Form_Load()
{
    const MainWindowLogic::BoxTexts boxes
        = m_logic->LoadForm(m_executableFolder, [](std::string_view utf8) { return ToEngineText(formText(utf8)); });
    m_txtPath->setText(ToWindowText(boxes.txtPath));
    m_txtXML->setText(ToWindowText(boxes.txtXML));
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // btnOk is the default button: Enter that no focused control takes runs
    // the check. Esc is left alone, as the window has no cancel button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        m_btnOk->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMain::btnOk_Click()
{
    if (m_running)
        return;
    RunSummary summary;
    bool closeAsked = false;
    {
        // The run has a thread of its own; this one goes on painting meanwhile.
        m_running = true;
        const struct Ran {
            bool &running;
            ~Ran() { running = false; }
        } ran { m_running };
        RunEventLoop wait(*this);
        BusyCursor busy;
        const FlexGrid::Batch batch(*m_MSFlexGridResult);
        summary = m_logic->RunCheck(ToEngineText(m_txtPath->text()), ToEngineText(m_txtXML->text()), wait.Wait());
        closeAsked = wait.CloseAsked();
    }
    // Each run is shown from its first row, with nothing of the last one selected.
    m_MSFlexGridResult->clearSelection();
    m_MSFlexGridResult->setCurrentIndex({});
    m_MSFlexGridResult->scrollToTop();
    // The theme's colours, or red on a background it reads on: on a dark
    // theme's frame the label gets one of its own.
    const QPalette frame = m_Frame1->palette();
    const forms::TextColours theme { ValueFromColour(frame.color(QPalette::WindowText)),
        ValueFromColour(frame.color(m_Frame1->backgroundRole())) };
    const forms::TextColours shown = forms::SummaryColours(summary.red, theme, false);
    if (shown == theme) {
        m_labShow->setPalette(QPalette());
    } else {
        QPalette colours = m_labShow->palette();
        colours.setColor(QPalette::WindowText, ColourFromValue(shown.text));
        colours.setColor(QPalette::Window, ColourFromValue(shown.back));
        m_labShow->setPalette(colours);
    }
    m_labShow->setAutoFillBackground(shown.back != theme.back);
    m_labShow->setText(ToWindowText(summary.text).replace(u'\r', u'\n'));
    // A close asked during the run, as it would have come after it.
    if (closeAsked)
        close();
}

void frmMain::btnOpen_Click()
{
    BrowseForManifest(
        *m_cdl, formText, [this](const QString &chosen) { m_txtXML->setText(QtPathToWindowText(chosen)); });
}

void frmMain::btnUnload_Click()
{
    // Closing the only window ends the program; nothing is asked or saved.
    close();
}

void frmMain::btnAbout_Click()
{
    // No owner: exec() is application-modal, so this window takes no input
    // until the About window is closed.
    frmAbout about;
    about.exec();
}

} // namespace tessarin
