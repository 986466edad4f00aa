/*
 * Owns a top-level window and its controls, and routes the window's messages to the C++ object
 * through a pointer kept in the window's user data. CreateFormWindow must come first, as
 * CreateControls needs its handle as the parent and Layout needs its description. The system calls
 * proc, which passes each message to the virtual Handle and, from there, to Default, which deals
 * with density changes or falls back to the dialog manager. The descriptions must outlive the
 * object: it keeps a pointer to the window's and views of the control names.
 */
#include "FormWindow.h"

#include "FormLayout.h"
#include "Translate.h"
#include "WindowText.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace tessarin::win32 {

void FormWindow::registerClass(const wchar_t *className)
{
    WNDCLASSEXW existing {};
    existing.cbSize = sizeof existing;
    // Several windows may share a class, and registering a name twice fails, so an existing class
    // is left as it is.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing))
        return;
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &FormWindow::proc;
    // DefDlgProcW keeps its own state in these extra bytes, so a class that hands it messages must
    // reserve them.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one in place of a brush handle; the
    // system then has no brush to free.
    windowClass.hbrBackground = FromMessageValue<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

FormWindow::~FormWindow()
{
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) {
        // Cut the link before destroying: the derived part of the object is already gone, so the
        // messages sent during destruction must go straight to DefDlgProcW.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    // Deleted after the window, so no control is left using it.
    if (m_dialogFont != nullptr)
        DeleteObject(m_dialogFont);
}

HWND FormWindow::Control(std::string_view name) const
{
    for (const auto &[controlName, control] : m_controls) {
        if (controlName == name)
            return control;
    }
    return nullptr;
}

int FormWindow::ControlId(std::string_view name) const
{
    HWND control = Control(name);
    // 0 stands for an unknown name; ids given by CreateControls start at kFirstControlId, so the
    // two can't be confused.
    return control == nullptr ? 0 : GetDlgCtrlID(control);
}

void FormWindow::AddControl(std::string_view name, HWND control)
{
    m_controls.emplace_back(name, control);
}

void FormWindow::CreateFormWindow(
    const wchar_t *className, const forms::WindowDescription &window, DWORD style, DWORD exStyle, HWND owner)
{
    registerClass(className);
    m_window = &window;
    // No window exists yet, so the first size is worked out at the system density.
    m_dpi = WindowDpi(nullptr);
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    POINT clientAt { 0, 0 };
    // The description's left and top place the client area, not the frame; the outer rectangle
    // computed from them gives the window's real corner. For other start positions the system
    // chooses the place and only the size of that rectangle counts.
    if (window.position == forms::StartPosition::Manual)
        clientAt = POINT { Pixels(window.left, m_dpi), Pixels(window.top, m_dpi) };
    const RECT outer = WindowRectForClient(window, style, exStyle, m_dpi, clientAt);
    if (window.position == forms::StartPosition::Manual) {
        x = outer.left;
        y = outer.top;
    }
    m_hwnd = CreateWindowExW(exStyle, className, FormText(window.caption).c_str(), style, x, y,
        outer.right - outer.left, outer.bottom - outer.top, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Thrown before the pointer is stored, so no window is left behind.
    if (m_hwnd == nullptr)
        throw std::runtime_error(FillText(Translate("the window {1} could not be created"), { window.name }));
    // From here on the window's messages reach this object.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The window may have opened on a monitor of another density.
    m_dpi = WindowDpi(m_hwnd);
}

void FormWindow::CreateControls(
    std::span<const forms::ControlDescription *const> controls, std::string_view defaultButton)
{
    std::vector<const forms::ControlDescription *> order;
    const std::vector<std::string_view> tabOrder = forms::TabOrder(controls);
    std::vector<const forms::ControlDescription *> labels;
    for (const forms::ControlDescription *control : controls) {
        if (!control->takesFocus)
            labels.push_back(control);
    }
    for (const std::string_view name : tabOrder) {
        // Dereferenced without a check: every name TabOrder returns must belong to a control in
        // this list.
        const auto *control = *std::find_if(
            controls.begin(), controls.end(), [name](const forms::ControlDescription *c) { return c->name == name; });
        // A label whose caption equals the control's accessible name is moved in front of it.
        // Erasing it from the list means it is created once, before the first control that names
        // it.
        for (auto label = labels.begin(); label != labels.end();) {
            if (!control->accessibleName.empty() && (*label)->caption == control->accessibleName
                && (*label)->kind == forms::ControlKind::Label) {
                order.push_back(*label);
                label = labels.erase(label);
            } else {
                ++label;
            }
        }
        order.push_back(control);
    }
    // The rest lie below the focusable controls, so a container never hides
    // what it holds.
    order.insert(order.end(), labels.begin(), labels.end());

    for (const forms::ControlDescription *control : order) {
        // The id comes from the place in the description, not the order of creation: the third
        // control described gets 102 even if it is created first. A control skipped below still
        // uses up its number.
        const auto index = std::find(controls.begin(), controls.end(), control) - controls.begin();
        HWND made = CreateControl(m_hwnd, *control, kFirstControlId + int(index), control->name == defaultButton);
        if (made == nullptr)
            continue; // made by its own class
        AddControl(control->name, made);
        if (!control->accessibleName.empty())
            SetAccessibleName(made, FormText(control->accessibleName));
    }
}

void FormWindow::Layout(int dpi, std::span<const forms::ControlDescription *const> controls)
{
    m_dpi = dpi;
    for (const forms::ControlDescription *control : controls) {
        // Looked up by name, so a control made elsewhere is placed too once AddControl has
        // registered it; one not registered is passed over.
        if (HWND made = Control(control->name))
            Place(made, ControlRect(*control, controls, dpi));
    }
    // The frame as the system draws it now, whatever density it assumes for it.
    RECT outer;
    RECT client;
    GetWindowRect(m_hwnd, &outer);
    GetClientRect(m_hwnd, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its size. An outer width of
    // 416 around a client width of 400 leaves 16 for the frame, which is added to the wanted
    // client width.
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(m_hwnd, nullptr, 0, 0, Pixels(m_window->clientWidth, dpi) + frameWidth,
        Pixels(m_window->clientHeight, dpi) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetDialogFont(int dpi, std::span<const HWND> except)
{
    HFONT font = CreateDialogFont(dpi);
    for (const auto &[name, control] : m_controls) {
        if (std::find(except.begin(), except.end(), control) == except.end())
            SendMessageW(control, WM_SETFONT, WPARAM(font), TRUE);
    }
    // WM_SETFONT doesn't hand over ownership, so the old font is deleted only after the controls
    // have been given the new one.
    if (m_dialogFont != nullptr)
        DeleteObject(m_dialogFont);
    m_dialogFont = font;
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Default(message, wParam, lParam);
}

LRESULT FormWindow::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DPICHANGED) {
        const auto *suggested = FromMessageValue<const RECT *>(lParam);
        // The suggested place is taken first; Layout, when Relayout calls it, then corrects the
        // size without moving the window.
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The high word of wParam holds the new vertical density, which equals the horizontal one
        // for windows.
        Relayout(HIWORD(wParam));
        return 0;
    }
    return DefDlgProcW(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *form = FromMessageValue<FormWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent while CreateWindowExW is still running, or after the destructor has cut the
    // link, have no object to go to.
    if (form == nullptr)
        return DefDlgProcW(window, message, wParam, lParam);
    // No exception may cross into the system's code: an error a handler
    // does not expect is told to the user and the window goes on.
    try {
        const LRESULT result = form->Handle(message, wParam, lParam);
        // The last message a window gets: forgetting the handle here, after the handler has used
        // it, keeps the destructor from destroying a window that the user has already closed.
        if (message == WM_NCDESTROY)
            form->m_hwnd = nullptr;
        return result;
    } catch (const std::exception &error) {
        MessageBoxW(window, ToWindowText(error.what()).c_str(), L"Tessarin", MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxW(window, ToWindowText(Translate("unexpected error")).c_str(), L"Tessarin", MB_OK | MB_ICONERROR);
    }
    // Reached only after an exception; the message then counts as handled with a result of 0.
    return 0;
}

} // namespace tessarin::win32
