#include "frmAbout.h"

#include "AboutForm.h"
#include "ColourValue.h"
#include "LineControl.h"
#include "Platform.h"
#include "QtMessageBox.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace tessarin {

namespace {

using forms::kAboutForm;

QString formText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QRect rectOf(const forms::ControlDescription &design)
{
    return TwipsRect(design.left, design.top, design.width, design.height);
}

QLabel *makeLabel(const forms::ControlDescription &design, QWidget *parent)
{
    auto *label = new QLabel(formText(design.caption), parent);
    label->setObjectName(formText(design.name));
    label->setTextFormat(Qt::PlainText);
    // A label wraps its text at its width and starts at the top left.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(rectOf(design));
    if (design.foreColour != forms::kDefaultColour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ColourFromValue(design.foreColour));
        label->setPalette(palette);
    }
    return label;
}

QPushButton *makeButton(const forms::ControlDescription &design, QWidget *parent)
{
    auto *button = new QPushButton(formText(design.caption), parent);
    button->setObjectName(formText(design.name));
    button->setGeometry(rectOf(design));
    return button;
}

LineControl *makeLine(const forms::LineDescription &design, QWidget *parent)
{
    return new LineControl(formText(design.name), design.index, TwipsPoint(design.x1, design.y1),
        TwipsPoint(design.x2, design.y2), ColourFromValue(design.colour), design.widthPixels, parent);
}

} // namespace

frmAbout::frmAbout()
    : m_ownRegistry(MakeRegistry())
    , m_ownLauncher(MakeProgramLauncher())
    , m_ownSearch(MakeDirectorySearch())
    , m_ownMessageBox(std::make_unique<QtMessageBox>(this))
    , m_sysInfo(*m_ownRegistry, *m_ownLauncher, *m_ownSearch, *m_ownMessageBox)
{
    CreateControls();
    Form_Load();
}

frmAbout::frmAbout(Registry &registry, ProgramLauncher &launcher, DirectorySearch &search, MessageBox &messageBox)
    : m_sysInfo(registry, launcher, search, messageBox)
{
    CreateControls();
    Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::CreateControls()
{
    const forms::WindowDescription &window = kAboutForm.window;
    setObjectName(formText(window.name));
    setWindowTitle(formText(window.caption));
    // Fixed dialog frame with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The stored place of the client area, not centred on anything.
    setGeometry(TwipsRect(window.left, window.top, window.clientWidth, window.clientHeight));
    setFixedSize(TwipsToPixels(window.clientWidth), TwipsToPixels(window.clientHeight));

    m_lblTitle = makeLabel(kAboutForm.lblTitle, this);
    m_lblVersion = makeLabel(kAboutForm.lblVersion, this);
    m_lblDescription = makeLabel(kAboutForm.lblDescription, this);

    // The grey line over the white one draws an etched rule; the later child lies on top.
    m_line1White = makeLine(kAboutForm.Line1White, this);
    m_line1Grey = makeLine(kAboutForm.Line1Grey, this);

    m_cmdOK = makeButton(kAboutForm.cmdOK, this);
    m_cmdSysInfo = makeButton(kAboutForm.cmdSysInfo, this);
    findChild<QPushButton *>(formText(window.defaultButton))->setDefault(true);
    // Tab order and the first focus follow the tab indexes of the design.
    QWidget *previous = nullptr;
    for (const std::string_view name : forms::TabOrder(kAboutForm.Controls())) {
        auto *control = findChild<QWidget *>(formText(name));
        if (previous != nullptr)
            setTabOrder(previous, control);
        else
            control->setFocus();
        previous = control;
    }

    connect(m_cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::StartSysInfo()
{
    m_sysInfo.StartSysInfo();
}

Status frmAbout::GetKeyValue(
    const RegistryKey &KeyRoot, const std::string &KeyName, const std::string &SubKeyRef, std::string &KeyVal)
{
    return m_sysInfo.GetKeyValue(KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // cmdOK is also the cancel button: Esc presses it.
    if (event->matches(QKeySequence::Cancel)) {
        m_cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::Form_Load()
{
    // Nothing to do: the labels show their fixed texts.
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

} // namespace tessarin
