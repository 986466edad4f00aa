#include "frmAbout.h"

#include "LineControl.h"
#include "QtMessageBox.h"
#include "Twips.h"
#include "Platform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace tessarin {

namespace {

QLabel *makeLabel(const char *name, const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    // A label wraps its text at its width and starts at the top left.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

void setTextBlack(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

QPushButton *makeButton(const char *name, const QString &caption, const QRect &geometry, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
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
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    // Fixed dialog frame with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The stored place of the client area, not centred on anything.
    setGeometry(TwipsRect(2340, 1935, 4695, 2700));
    setFixedSize(TwipsToPixels(4695), TwipsToPixels(2700));

    m_lblTitle = makeLabel("lblTitle", QStringLiteral("Tessarin"), TwipsRect(480, 240, 3885, 480), this);
    setTextBlack(m_lblTitle);
    m_lblVersion = makeLabel("lblVersion", QStringLiteral("Version：2004"), TwipsRect(480, 780, 3885, 225), this);
    m_lblDescription = makeLabel("lblDescription",
                                 QStringLiteral("功能：主要是针对程序安装后文件的检查。") + QString(11, u' ')
                                     + QStringLiteral("联系：support@example.org"),
                                 TwipsRect(480, 1200, 3885, 525), this);
    setTextBlack(m_lblDescription);

    // The grey line over the white one draws an etched rule; the later child lies on top.
    m_line1White = new LineControl(QStringLiteral("Line1"), 0, TwipsPoint(105, 1980), TwipsPoint(4440, 1980),
                                   Qt::white, 2, this);
    m_line1Grey = new LineControl(QStringLiteral("Line1"), 1, TwipsPoint(120, 1965), TwipsPoint(4440, 1965),
                                  QColor(128, 128, 128), 1, this);

    m_cmdOK = makeButton("cmdOK", QStringLiteral("关闭"), TwipsRect(720, 2160, 1260, 345), this);
    m_cmdOK->setDefault(true);
    m_cmdSysInfo = makeButton("cmdSysInfo", QStringLiteral("&系统..."), TwipsRect(3000, 2160, 1245, 345), this);
    setTabOrder(m_cmdOK, m_cmdSysInfo);
    m_cmdOK->setFocus();

    connect(m_cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::StartSysInfo()
{
    m_sysInfo.StartSysInfo();
}

Status frmAbout::GetKeyValue(const RegistryKey &KeyRoot, const std::string &KeyName, const std::string &SubKeyRef,
                             std::string &KeyVal)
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
