#include "frmMain.h"

#include "ColourValue.h"
#include "EngineText.h"
#include "FlexGrid.h"
#include "MainForm.h"
#include "QtOpenFileDialog.h"
#include "ReadableColours.h"
#include "RunEventLoop.h"
#include "Twips.h"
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
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Places a control from its design position and size in twips.
void place(QWidget *control, const forms::ControlDescription &design)
{
    control->setGeometry(TwipsRect(design.left, design.top, design.width, design.height));
}

QLabel *makeLabel(QWidget *container, const forms::ControlDescription &design)
{
    auto *label = new QLabel(formText(design.caption), container);
    label->setObjectName(formText(design.name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, design);
    return label;
}

QPushButton *makeButton(QWidget *container, const forms::ControlDescription &design)
{
    auto *button = new QPushButton(formText(design.caption), container);
    button->setObjectName(formText(design.name));
    button->setAccessibleName(button->text());
    // Enter on a focused button presses that button; elsewhere it presses btnOk.
    button->setAutoDefault(true);
    place(button, design);
    return button;
}

QLineEdit *makeTextBox(QWidget *container, const forms::ControlDescription &design)
{
    auto *box = new QLineEdit(container);
    box->setObjectName(formText(design.name));
    box->setAccessibleName(formText(design.accessibleName));
    place(box, design);
    return box;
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
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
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
    const forms::WindowDescription &window = kMainForm.window;
    setObjectName(formText(window.name));
    setWindowTitle(formText(window.caption));
    // The layout was drawn for a 9-point face; the desktop's family at that
    // size keeps every caption inside its control.
    QFont windowFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    windowFont.setPointSize(9);
    setFont(windowFont);
    setFixedSize(TwipsToPixels(window.clientWidth), TwipsToPixels(window.clientHeight));

    m_Label1 = makeLabel(this, kMainForm.Label1);
    m_txtPath = makeTextBox(this, kMainForm.txtPath);
    m_Label2 = makeLabel(this, kMainForm.Label2);
    m_txtXML = makeTextBox(this, kMainForm.txtXML);
    m_btnOpen = makeButton(this, kMainForm.btnOpen);

    m_Frame1 = new QGroupBox(formText(kMainForm.Frame1.caption), this);
    m_Frame1->setObjectName(formText(kMainForm.Frame1.name));
    m_Frame1->setAccessibleName(m_Frame1->title());
    place(m_Frame1, kMainForm.Frame1);
    // The summary's name is the summary itself, so a screen reader reads what it shows.
    m_labShow = makeLabel(m_Frame1, kMainForm.labShow);
    m_labShow->setWordWrap(true);
    const forms::LineDescription &line = kMainForm.Line1;
    m_Line1 = new QFrame(m_Frame1);
    m_Line1->setObjectName(formText(line.name));
    m_Line1->setAccessibleName(formText(line.accessibleName));
    m_Line1->setFrameShape(QFrame::HLine);
    m_Line1->setFrameShadow(QFrame::Plain);
    m_Line1->setLineWidth(line.widthPixels);
    m_Line1->setGeometry(TwipsToPixels(line.x1), TwipsToPixels(line.y1),
        TwipsToPixels(line.x2) - TwipsToPixels(line.x1) + 1, line.widthPixels);
    m_MSFlexGridResult = new FlexGrid(kMainForm.grid.cols, kMainForm.grid.rows, m_Frame1);
    m_MSFlexGridResult->setObjectName(formText(kMainForm.MSFlexGridResult.name));
    m_MSFlexGridResult->setAccessibleName(formText(kMainForm.MSFlexGridResult.accessibleName));
    place(m_MSFlexGridResult, kMainForm.MSFlexGridResult);

    m_btnOk = makeButton(this, kMainForm.btnOk);
    m_btnUnload = makeButton(this, kMainForm.btnUnload);
    m_btnAbout = makeButton(this, kMainForm.btnAbout);
    findChild<QPushButton *>(formText(window.defaultButton))->setDefault(true);

    // Tab order and the first focus follow the tab indexes of the design.
    QWidget *previous = nullptr;
    for (const std::string_view name : forms::TabOrder(kMainForm.Controls())) {
        auto *control = findChild<QWidget *>(formText(name));
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        else
            control->setFocus(Qt::OtherFocusReason);
        previous = control;
    }

    connect(m_btnOk, &QPushButton::clicked, this, &frmMain::btnOk_Click);
    connect(m_btnOpen, &QPushButton::clicked, this, &frmMain::btnOpen_Click);
    connect(m_btnUnload, &QPushButton::clicked, this, &frmMain::btnUnload_Click);
    connect(m_btnAbout, &QPushButton::clicked, this, &frmMain::btnAbout_Click);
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
    m_cdl->SetFilter(formText(kMainForm.cdlFilter));
    m_cdl->SetDialogTitle(formText(kMainForm.cdlTitle));
    m_cdl->ShowOpen();
    if (!m_cdl->FileName().isEmpty())
        m_txtXML->setText(QtPathToWindowText(m_cdl->FileName()));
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
