/*
 * Shows the about dialog, laid out by QtFormBuilder from kAboutForm. The two constructors differ
 * only in where the services for m_sysInfo come from; both then create the controls before running
 * Form_Load. The system information button and GetKeyValue hand their work on to m_sysInfo.
 */
#include "frmAbout.h"

#include "AboutForm.h"
#include "Platform.h"
#include "QtFormBuilder.h"
#include "QtMessageBox.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tessarin {

using forms::kAboutForm;

// m_sysInfo is built by dereferencing the owned services, so the class must declare them before
// it: members are initialised in order of declaration.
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
    QtFormBuilder form(*this);
    form.Window(kAboutForm.window);
    form.Controls(kAboutForm.Controls(), nullptr);
    // The grey line over the white one draws an etched rule; the later child lies on top.
    form.Line(kAboutForm.Line1White);
    form.Line(kAboutForm.Line1Grey);
    form.Focus(kAboutForm.Controls(), kAboutForm.window.defaultButton);

    // Kept because keyPressEvent clicks it; the lookup works only once Controls has made and named
    // the button.
    m_cmdOK = form.Find<QPushButton>(kAboutForm.cmdOK);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(form.Find<QPushButton>(kAboutForm.cmdSysInfo), &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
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
        // Esc takes the same path as a mouse click, through cmdOK_Click; returning here keeps
        // QDialog from handling the key as well.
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
