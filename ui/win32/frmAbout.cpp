#include "frmAbout.h"

#include "AboutForm.h"
#include "FormLayout.h"
#include "LineWindow.h"
#include "ModalLoop.h"
#include "Platform.h"
#include "Win32MessageBox.h"
#include "WindowText.h"

namespace tessarin::win32 {

namespace {

using forms::kAboutForm;

// A fixed dialog frame with a close box only.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

} // namespace

frmAbout::frmAbout(HWND owner)
    : m_owner(owner)
    , m_ownRegistry(MakeRegistry())
    , m_ownLauncher(MakeProgramLauncher())
    , m_ownSearch(MakeDirectorySearch())
    , m_ownMessageBox(std::make_unique<Win32MessageBox>(nullptr))
    , m_sysInfo(*m_ownRegistry, *m_ownLauncher, *m_ownSearch, *m_ownMessageBox)
{
    CreateWindowAndControls(owner);
    m_ownMessageBox->SetOwner(hwnd());
    Form_Load();
}

frmAbout::frmAbout(
    HWND owner, Registry &registry, ProgramLauncher &launcher, DirectorySearch &search, MessageBox &messageBox)
    : m_owner(owner)
    , m_sysInfo(registry, launcher, search, messageBox)
{
    CreateWindowAndControls(owner);
    Form_Load();
}

frmAbout::~frmAbout()
{
    if (IsOpen())
        Unload();
}

void frmAbout::CreateWindowAndControls(HWND owner)
{
    CreateFormWindow(kClassName, kAboutForm.window, kStyle, kExStyle, owner);
    // The white line first: the grey one over it draws the etched rule.
    AddControl("Line1White", CreateLineWindow(hwnd(), kAboutForm.Line1White));
    AddControl("Line1Grey", CreateLineWindow(hwnd(), kAboutForm.Line1Grey));
    CreateControls(kAboutForm.Controls(), kAboutForm.window.defaultButton);
    SendMessageW(hwnd(), DM_SETDEFID, WPARAM(ControlId(kAboutForm.window.defaultButton)), 0);
    Relayout(m_dpi);
    // The first control in tab order has the focus when the window opens.
    SetFocus(Control(forms::TabOrder(kAboutForm.Controls()).front()));
}

void frmAbout::Relayout(int dpi)
{
    const auto controls = kAboutForm.Controls();
    Layout(dpi, controls);
    Place(Control("Line1White"), LineRect(kAboutForm.Line1White, controls, dpi));
    Place(Control("Line1Grey"), LineRect(kAboutForm.Line1Grey, controls, dpi));
    // Lines lie below the texts and buttons.
    SetWindowPos(Control("Line1Grey"), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(Control("Line1White"), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const HWND lines[] = { Control("Line1White"), Control("Line1Grey") };
    SetDialogFont(dpi, lines);
}

void frmAbout::ShowModal(bool visible)
{
    RunModal(hwnd(), m_owner, visible);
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

COLORREF frmAbout::LabelColour(std::string_view name) const
{
    for (const forms::ControlDescription *control : kAboutForm.Controls()) {
        if (control->name == name && control->foreColour != forms::kDefaultColour)
            return COLORREF(control->foreColour);
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

LRESULT frmAbout::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Enter and Esc reach the window as IDOK and IDCANCEL: cmdOK is both
        // the default and the cancel button.
        if (id == IDOK || id == IDCANCEL || id == ControlId("cmdOK")) {
            cmdOK_Click();
            return 0;
        }
        if (id == ControlId("cmdSysInfo")) {
            cmdSysInfo_Click();
            return 0;
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        const auto label = FromMessageValue<HWND>(lParam);
        auto dc = FromMessageValue<HDC>(wParam);
        for (const forms::ControlDescription *control : kAboutForm.Controls()) {
            if (Control(control->name) == label) {
                SetTextColor(dc, LabelColour(control->name));
                break;
            }
        }
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
        // The close box unloads the window as cmdOK does.
        Unload();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void frmAbout::Form_Load()
{
    // Nothing to do: the labels show their fixed texts.
}

void frmAbout::cmdOK_Click()
{
    Unload();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::Unload()
{
    // The owner takes input again before this window goes, so that the
    // system hands the activation back to it and not to another program.
    if (m_owner != nullptr)
        EnableWindow(m_owner, TRUE);
    DestroyWindow(hwnd());
}

} // namespace tessarin::win32
