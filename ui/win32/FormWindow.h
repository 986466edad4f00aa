#pragma once

#include "FormDescription.h"
#include "Win32Api.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarin::win32 {

// A top-level window built from a form description. Its class keeps the
// dialog manager's extra bytes and hands what it does not handle to
// DefDlgProcW, so Tab, the default button, Enter and Esc behave as in any
// dialog. The window is destroyed with the object at the latest.
class FormWindow {
public:
    FormWindow(const FormWindow &) = delete;
    FormWindow &operator=(const FormWindow &) = delete;
    virtual ~FormWindow();

    HWND hwnd() const noexcept { return m_hwnd; }
    // A control by its name in the description; nullptr for an unknown name.
    HWND Control(std::string_view name) const;
    int ControlId(std::string_view name) const;

protected:
    FormWindow() = default;

    // Creates the window, hidden, with a client area of the description's
    // size at its density.
    void CreateFormWindow(
        const wchar_t *className, const forms::WindowDescription &window, DWORD style, DWORD exStyle, HWND owner);
    // Creates the controls in the order Tab visits them; a control that
    // takes no focus goes right before the one it names, so that what a
    // screen reader takes for a control's label is the label beside it.
    void CreateControls(std::span<const forms::ControlDescription *const> controls, std::string_view defaultButton);
    // Places every control and the window's client area at the density.
    void Layout(int dpi, std::span<const forms::ControlDescription *const> controls);
    // Sets the dialog font on every control but those listed.
    void SetDialogFont(int dpi, std::span<const HWND> except = {});
    void AddControl(std::string_view name, HWND control);

    // Places the window's own controls at the density: at creation and
    // whenever the window moves to a monitor of another density.
    virtual void Relayout(int dpi) = 0;
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // What the window does with a message its handler leaves: a change of
    // density takes the system's suggested place and lays the window out
    // again; the rest goes to the dialog manager.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    const forms::WindowDescription *m_window = nullptr;
    int m_dpi = 96;

private:
    static void registerClass(const wchar_t *className);
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    HFONT m_dialogFont = nullptr;
    std::vector<std::pair<std::string_view, HWND>> m_controls;
};

// The first control id; ids follow the order of the description.
inline constexpr int kFirstControlId = 100;

} // namespace tessarin::win32
