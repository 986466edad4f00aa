#include "frmMain.h"

#include "FormLayout.h"
#include "LineWindow.h"
#include "MainForm.h"
#include "ManifestBrowse.h"
#include "ModalLoop.h"
#include "ResultListView.h"
#include "RunMessages.h"
#include "SystemColours.h"
#include "SystemOpenFileDialog.h"
#include "WindowText.h"
#include "frmAbout.h"

#include <string_view>
#include <utility>

namespace tessarin::win32 {

namespace {

using forms::kMainForm;

// A fixed single border with a close box only. The window paints beneath its
// controls: the frame draws only its outline, not what lies inside it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// The wait cursor for as long as a run blocks the window.
class BusyCursor {
public:
    BusyCursor()
        : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT)))
    {
    }
    ~BusyCursor() { SetCursor(m_previous); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    HCURSOR m_previous;
};

// A static control breaks lines at CR LF; the summary has a lone CR.
std::wstring shownSummary(const std::wstring &summary)
{
    std::wstring shown;
    shown.reserve(summary.size() + 2);
    for (const wchar_t c : summary) {
        shown += c;
        if (c == L'\r')
            shown += L'\n';
    }
    return shown;
}

} // namespace

frmMain::frmMain(std::string executableFolder, MainWindowServices services)
    : m_executableFolder(std::move(executableFolder))
    , m_services(std::move(services))
{
    createControls();
    if (!m_services.cdl)
        m_services.cdl = std::make_unique<SystemOpenFileDialog>(hwnd());
    if (!m_services.check)
        m_services.check = MakeCheckServices();
    m_logic = std::make_unique<MainWindowLogic>(
        *m_MSFlexGridResult, m_MSFlexGridResult->Results(), std::move(m_services.check));
    Form_Load();
}

frmMain::~frmMain()
{
    // The grid's control goes with the window; its object goes first.
    m_logic.reset();
    m_MSFlexGridResult.reset();
    if (m_summaryBrush != nullptr)
        DeleteObject(m_summaryBrush);
}

void frmMain::createControls()
{
    CreateFormWindow(kClassName, kMainForm.window, kStyle, kExStyle, nullptr);
    const auto controls = kMainForm.Controls();
    CreateControls(controls, kMainForm.window.defaultButton);
    // The grid takes its place in tab order after txtXML; the line lies
    // below everything.
    const auto gridIndex = std::find(controls.begin(), controls.end(), &kMainForm.MSFlexGridResult) - controls.begin();
    m_MSFlexGridResult = std::make_unique<ResultListView>(hwnd(), kFirstControlId + int(gridIndex), kMainForm.grid);
    AddControl(kMainForm.MSFlexGridResult.name, m_MSFlexGridResult->hwnd());
    SetWindowPos(m_MSFlexGridResult->hwnd(), Control("txtXML"), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A list view shows no text of its own: its text is its name.
    SetWindowTextW(m_MSFlexGridResult->hwnd(), FormText(kMainForm.MSFlexGridResult.accessibleName).c_str());
    SetAccessibleName(m_MSFlexGridResult->hwnd(), FormText(kMainForm.MSFlexGridResult.accessibleName));
    HWND line = CreateLineWindow(hwnd(), kMainForm.Line1);
    AddControl(kMainForm.Line1.name, line);
    SetAccessibleName(line, FormText(kMainForm.Line1.accessibleName));
    SetWindowPos(line, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The frame lies below what it holds.
    SetWindowPos(Control("Frame1"), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(hwnd(), DM_SETDEFID, WPARAM(ControlId(kMainForm.window.defaultButton)), 0);
    Relayout(m_dpi);
}

void frmMain::Relayout(int dpi)
{
    const auto controls = kMainForm.Controls();
    Layout(dpi, controls);
    Place(Control(kMainForm.Line1.name), LineRect(kMainForm.Line1, controls, dpi));
    const HWND ownFonts[] = { m_MSFlexGridResult->hwnd(), Control(kMainForm.Line1.name) };
    SetDialogFont(dpi, ownFonts);
    m_MSFlexGridResult->SetDpi(dpi);
}

void frmMain::Show(int showCommand)
{
    ShowWindow(hwnd(), showCommand);
    UpdateWindow(hwnd());
}

void frmMain::Form_Load()
{
    const MainWindowLogic::BoxTexts boxes
        = m_logic->LoadForm(m_executableFolder, [](std::string_view utf8) { return FromWindowText(FormText(utf8)); });
    SetWindowTextW(Control("txtPath"), ToWindowText(boxes.txtPath).c_str());
    SetWindowTextW(Control("txtXML"), ToWindowText(boxes.txtXML).c_str());
}

forms::TextColours frmMain::SummaryColours() const
{
    return forms::SummaryColours(m_summaryRed, LabelColours(), HighContrastOn());
}

COLORREF frmMain::SummaryColour() const
{
    return SummaryColours().text;
}

HBRUSH frmMain::labelBrush(COLORREF back)
{
    if (back == GetSysColor(COLOR_BTNFACE))
        return GetSysColorBrush(COLOR_BTNFACE);
    if (m_summaryBrush == nullptr || m_summaryBrushColour != back) {
        if (m_summaryBrush != nullptr)
            DeleteObject(m_summaryBrush);
        m_summaryBrush = CreateSolidBrush(back);
        m_summaryBrushColour = back;
    }
    return m_summaryBrush;
}

LRESULT frmMain::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_running) {
        // The run's wait drops input, and a command that reaches the window
        // otherwise (a posted click) is dropped as well: nothing acts until
        // the summary is written. A close from another program waits for it,
        // as it did when the run read no messages. The wait cursor stays over
        // the whole window.
        if (message == WM_COMMAND)
            return 0;
        if (message == WM_CLOSE) {
            m_closeAfterRun = true;
            return 0;
        }
        if (message == WM_SETCURSOR) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
    }
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            onEnter();
        } else if (id == kErrorKeyCommand) {
            // The focus goes to the row found, so that the grid's keys
            // (Ctrl+C, the arrows) act on it: the grid is where F8 leads.
            if (m_MSFlexGridResult->SelectError(HIWORD(wParam) == 0))
                SendMessageW(hwnd(), WM_NEXTDLGCTL, WPARAM(m_MSFlexGridResult->hwnd()), TRUE);
        } else if (id == IDCANCEL) {
            // No cancel button: Esc does nothing.
        } else if (HIWORD(wParam) == BN_CLICKED) {
            if (id == ControlId("btnOk"))
                btnOk_Click();
            else if (id == ControlId("btnOpen"))
                btnOpen_Click();
            else if (id == ControlId("btnUnload"))
                btnUnload_Click();
            else if (id == ControlId("btnAbout"))
                btnAbout_Click();
        }
        return 0;
    }
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (m_MSFlexGridResult && m_MSFlexGridResult->HandleNotify(*FromMessageValue<const NMHDR *>(lParam), result))
            return result;
        return Default(message, wParam, lParam);
    }
    case WM_CTLCOLORSTATIC: {
        auto dc = FromMessageValue<HDC>(wParam);
        const forms::TextColours colours
            = FromMessageValue<HWND>(lParam) == Control("labShow") ? SummaryColours() : LabelColours();
        SetTextColor(dc, colours.text);
        SetBkColor(dc, colours.back);
        return reinterpret_cast<LRESULT>(labelBrush(colours.back));
    }
    case WM_ACTIVATE:
        // The reason F8 showed stays with this window, not over another one.
        if (LOWORD(wParam) == WA_INACTIVE)
            m_MSFlexGridResult->HideReasonTip();
        return Default(message, wParam, lParam);
    case WM_CLOSE:
        // The close box unloads the window as btnUnload does.
        btnUnload_Click();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void frmMain::onEnter()
{
    // Enter presses the focused push button, else the default button btnOk.
    HWND focused = GetFocus();
    if (focused != nullptr && GetParent(focused) == hwnd()
        && (SendMessageW(focused, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        SendMessageW(focused, BM_CLICK, 0, 0);
        return;
    }
    SendMessageW(Control(kMainForm.window.defaultButton), BM_CLICK, 0, 0);
}

void frmMain::btnOk_Click()
{
    if (m_running)
        return;
    RunSummary summary;
    {
        // The run has a thread of its own; this one reads the window's
        // messages meanwhile, so that the system never takes it for hung.
        RunMessages wait;
        m_running = true;
        const struct Ran {
            bool &running;
            ~Ran() { running = false; }
        } ran { m_running };
        BusyCursor busy;
        summary = m_logic->RunCheck(
            FromWindowText(WindowTextOf(Control("txtPath"))), FromWindowText(WindowTextOf(Control("txtXML"))), wait);
    }
    // Each run is shown from its first row, with nothing of the last one selected.
    m_MSFlexGridResult->ClearSelection();
    if (ListView_GetItemCount(m_MSFlexGridResult->hwnd()) > 0)
        ListView_EnsureVisible(m_MSFlexGridResult->hwnd(), 0, FALSE);
    m_summaryRed = summary.red;
    SetWindowTextW(Control("labShow"), shownSummary(ToWindowText(summary.text)).c_str());
    InvalidateRect(Control("labShow"), nullptr, TRUE);
    if (std::exchange(m_closeAfterRun, false))
        PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void frmMain::btnOpen_Click()
{
    m_MSFlexGridResult->HideReasonTip();
    BrowseForManifest(*m_services.cdl, FormText,
        [this](const std::wstring &chosen) { SetWindowTextW(Control("txtXML"), chosen.c_str()); });
}

void frmMain::btnUnload_Click()
{
    // Unloading the only window ends the program; nothing is asked or saved.
    DestroyWindow(hwnd());
}

void frmMain::btnAbout_Click()
{
    // Modal over this window, which takes no input until it is closed.
    m_MSFlexGridResult->HideReasonTip();
    std::unique_ptr<frmAbout> about;
    if (m_services.registry != nullptr)
        about = std::make_unique<frmAbout>(
            hwnd(), *m_services.registry, *m_services.launcher, *m_services.search, *m_services.messageBox);
    else
        about = std::make_unique<frmAbout>(hwnd());
    m_aboutWindow = about->hwnd();
    about->ShowModal(m_services.showAbout);
    m_aboutWindow = nullptr;
}

} // namespace tessarin::win32
