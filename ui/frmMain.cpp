#include "frmMain.h"

#include "ColourValue.h"
#include "EngineText.h"
#include "FlexGrid.h"
#include "QtOpenFileDialog.h"
#include "Status.h"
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

// Places a control from its design position and size in twips.
void place(QWidget *control, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    control->setGeometry(TwipsRect(left, top, width, height));
}

QLabel *makeLabel(QWidget *container, const char *objectName, const QString &caption)
{
    auto *label = new QLabel(caption, container);
    label->setObjectName(QLatin1StringView(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *makeButton(QWidget *container, const char *objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, container);
    button->setObjectName(QLatin1StringView(objectName));
    button->setAccessibleName(caption);
    // Enter on a focused button presses that button; elsewhere it presses btnOk.
    button->setAutoDefault(true);
    return button;
}

QLineEdit *makeTextBox(QWidget *container, const char *objectName, const QLabel *label)
{
    auto *box = new QLineEdit(container);
    box->setObjectName(QLatin1StringView(objectName));
    box->setAccessibleName(label->text());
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

frmMain::frmMain(std::string_view executableFolder, std::unique_ptr<OpenFileDialog> cdl, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_executableFolder(ToWindowText(executableFolder))
    , m_cdl(std::move(cdl))
{
    createControls();
    if (!m_cdl)
        m_cdl = std::make_unique<QtOpenFileDialog>(this);
    m_services = MakeCheckServices();
    m_engine = std::make_unique<CheckEngine>(*m_MSFlexGridResult, m_services->fileSystem(), m_services->search(),
                                            m_services->runMemory());
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::createControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessarin"));
    // The layout was drawn for a 9-point face; the desktop's family at that
    // size keeps every caption inside its control.
    QFont windowFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    windowFont.setPointSize(9);
    setFont(windowFont);
    setFixedSize(TwipsToPixels(8580), TwipsToPixels(7965));

    m_Label1 = makeLabel(this, "Label1", QStringLiteral("文件路径："));
    place(m_Label1, 120, 120, 975, 255);
    m_txtPath = makeTextBox(this, "txtPath", m_Label1);
    place(m_txtPath, 1200, 120, 7095, 375);
    m_Label2 = makeLabel(this, "Label2", QStringLiteral("输入文件："));
    place(m_Label2, 120, 600, 975, 375);
    m_txtXML = makeTextBox(this, "txtXML", m_Label2);
    place(m_txtXML, 1200, 600, 5895, 375);
    m_btnOpen = makeButton(this, "btnOpen", QStringLiteral("打开XML"));
    place(m_btnOpen, 7200, 600, 1095, 375);

    m_Frame1 = new QGroupBox(QStringLiteral("检查结果："), this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_Frame1->setAccessibleName(m_Frame1->title());
    place(m_Frame1, 120, 1080, 8295, 6255);
    // The summary's name is the summary itself, so a screen reader reads what it shows.
    m_labShow = makeLabel(m_Frame1, "labShow", QStringLiteral("结果说明："));
    m_labShow->setWordWrap(true);
    place(m_labShow, 240, 360, 7815, 615);
    m_Line1 = new QFrame(m_Frame1);
    m_Line1->setObjectName(QStringLiteral("Line1"));
    m_Line1->setAccessibleName(QStringLiteral("分隔线"));
    m_Line1->setFrameShape(QFrame::HLine);
    m_Line1->setFrameShadow(QFrame::Plain);
    m_Line1->setLineWidth(1);
    m_Line1->setGeometry(TwipsToPixels(120), TwipsToPixels(1200), TwipsToPixels(8160) - TwipsToPixels(120) + 1, 1);
    m_MSFlexGridResult = new FlexGrid(2, 2, m_Frame1);
    m_MSFlexGridResult->setObjectName(QStringLiteral("MSFlexGridResult"));
    m_MSFlexGridResult->setAccessibleName(m_Frame1->title());
    place(m_MSFlexGridResult, 120, 1320, 8055, 4695);

    m_btnOk = makeButton(this, "btnOk", QStringLiteral("检查"));
    m_btnOk->setDefault(true);
    place(m_btnOk, 1080, 7440, 1095, 375);
    m_btnUnload = makeButton(this, "btnUnload", QStringLiteral("关闭"));
    place(m_btnUnload, 3720, 7440, 1095, 375);
    m_btnAbout = makeButton(this, "btnAbout", QStringLiteral("关于"));
    place(m_btnAbout, 6360, 7440, 1095, 375);

    QWidget::setTabOrder(m_txtPath, m_btnOk);
    QWidget::setTabOrder(m_btnOk, m_btnUnload);
    QWidget::setTabOrder(m_btnUnload, m_btnOpen);
    QWidget::setTabOrder(m_btnOpen, m_txtXML);
    QWidget::setTabOrder(m_txtXML, m_MSFlexGridResult);
    QWidget::setTabOrder(m_MSFlexGridResult, m_btnAbout);
    m_txtPath->setFocus(Qt::OtherFocusReason);

    connect(m_btnOk, &QPushButton::clicked, this, &frmMain::btnOk_Click);
    connect(m_btnOpen, &QPushButton::clicked, this, &frmMain::btnOpen_Click);
    connect(m_btnUnload, &QPushButton::clicked, this, &frmMain::btnUnload_Click);
    connect(m_btnAbout, &QPushButton::clicked, this, &frmMain::btnAbout_Click);
}

void frmMain::Form_Load()
{
    ResultGrid &grid = *m_MSFlexGridResult;
    grid.SetRow(0);
    grid.SetCol(0);
    grid.SetText(ToEngineText(QStringLiteral("文件路径")));
    grid.SetColWidth(0, 6700);
    grid.SetRowHeight(0, 350);
    grid.SetCol(1);
    grid.SetText(ToEngineText(QStringLiteral("结果")));
    m_txtPath->setText(m_executableFolder);
    m_txtXML->setText(m_executableFolder + QStringLiteral("\\Test.xml"));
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
    RunSummary summary;
    {
        BusyCursor busy;
        summary = m_engine->Run(ToEngineText(m_txtPath->text()), ToEngineText(m_txtXML->text()));
    }
    // Copied rows name whole paths; each run is shown from its first row,
    // with nothing of the last one selected.
    m_MSFlexGridResult->SetCopyRoot(m_engine->Ledger().strRootPath());
    m_MSFlexGridResult->clearSelection();
    m_MSFlexGridResult->setCurrentIndex({});
    m_MSFlexGridResult->scrollToTop();
    if (summary.red) {
        QPalette red = m_labShow->palette();
        red.setColor(QPalette::WindowText, ColourFromValue(kColourRed));
        m_labShow->setPalette(red);
    } else {
        m_labShow->setPalette(QPalette());
    }
    m_labShow->setText(ToWindowText(summary.text).replace(u'\r', u'\n'));
}

void frmMain::btnOpen_Click()
{
    m_cdl->SetFilter(QStringLiteral("xml|*.xml"));
    m_cdl->SetDialogTitle(QStringLiteral("打开XML文件"));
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
