/*
 * Turns form descriptions measured in twips into pixel rectangles, child windows and fonts for a
 * given density. The rectangle functions convert through Pixels, so a form's controls, lines and
 * client area share one scale. A caller takes the density from WindowDpi, makes a control with
 * CreateControl, then passes the result of ControlRect to Place. Nothing is remembered between
 * calls, so after a change of density the caller computes everything again.
 */
#include "FormLayout.h"

#include "TwipsScale.h"
#include "WindowText.h"

#include <algorithm>
#include <cmath>
#include <initguid.h>
#include <oleacc.h>

namespace tessarin::win32 {

int WindowDpi(HWND window)
{
    // Without a window yet, the system density stands in. The lookup gives 0 for an invalid
    // handle, which would scale every size to nothing, hence the fallback below.
    const UINT dpi = window != nullptr ? GetDpiForWindow(window) : GetDpiForSystem();
    return dpi == 0 ? forms::kStandardDpi : int(dpi);
}

int Pixels(std::int32_t twips, int dpi)
{
    return forms::TwipsToPixels(twips, dpi);
}

RECT ControlRect(
    const forms::ControlDescription &control, std::span<const forms::ControlDescription *const> controls, int dpi)
{
    const forms::TwipsPosition at = forms::PositionInWindow(control, controls);
    // Edges are rounded, not sizes, so that neighbours that touch in twips
    // touch in pixels.
    return RECT { Pixels(at.left, dpi), Pixels(at.top, dpi), Pixels(at.left + control.width, dpi),
        Pixels(at.top + control.height, dpi) };
}

RECT LineRect(const forms::LineDescription &line, std::span<const forms::ControlDescription *const> controls, int dpi)
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    // A line's coordinates are relative to its container; with none, or one not in the list, they
    // count from the window's own origin.
    if (!line.container.empty()) {
        for (const forms::ControlDescription *control : controls) {
            if (control->name == line.container) {
                const forms::TwipsPosition at = forms::PositionInWindow(*control, controls);
                left = at.left;
                top = at.top;
            }
        }
    }
    // At least one pixel, so a thin line stays visible. With a standard density of 96, a width of
    // 1 at 144 gives 1.5, which MulDiv rounds to 2.
    const int scaledWidth = std::max(1, MulDiv(line.widthPixels, dpi, forms::kStandardDpi));
    const int x1 = Pixels(left + std::min(line.x1, line.x2), dpi);
    const int x2 = Pixels(left + std::max(line.x1, line.x2), dpi);
    const int y1 = Pixels(top + std::min(line.y1, line.y2), dpi);
    const int y2 = Pixels(top + std::max(line.y1, line.y2), dpi);
    // A RECT excludes its right and bottom edges, hence the 1 along the line. A level line from x
    // 10 to 50 at y 20, 2 pixels wide, gives { 10, 20, 51, 22 }. The ends are compared after
    // conversion, so ends that round to the same pixel count as equal.
    return RECT { x1, y1, x2 + (x1 == x2 ? scaledWidth : 1), y2 + (y1 == y2 ? scaledWidth : 1) };
}

RECT WindowRectForClient(const forms::WindowDescription &window, DWORD style, DWORD exStyle, int dpi, POINT clientAt)
{
    RECT rect { clientAt.x, clientAt.y, clientAt.x + Pixels(window.clientWidth, dpi),
        clientAt.y + Pixels(window.clientHeight, dpi) };
    // Grows the client rectangle outwards by the frame, so left and top end up before clientAt.
    // FALSE means that no menu bar is allowed for.
    AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, UINT(dpi));
    return rect;
}

HWND CreateControl(HWND parent, const forms::ControlDescription &control, int id, bool isDefaultButton)
{
    const wchar_t *windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    switch (control.kind) {
    case forms::ControlKind::Label:
        // Labels show their text as it is: "&" is no access key in them.
        style |= SS_LEFT | SS_NOPREFIX;
        break;
    case forms::ControlKind::TextBox:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    case forms::ControlKind::PushButton:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | (isDefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    case forms::ControlKind::GroupBox:
        windowClass = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
    case forms::ControlKind::Grid:
        // No window is made for a grid; callers must expect the null and skip it.
        return nullptr;
    }
    return CreateWindowExW(exStyle, windowClass, FormText(control.caption).c_str(), style, 0, 0, 0, 0, parent,
        ControlIdParameter(id), GetModuleHandleW(nullptr), nullptr);
}

void Place(HWND control, const RECT &rect)
{
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT CreateDialogFont(int dpi)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    // The metrics come back already scaled to the density, so the font is used without further
    // scaling.
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi)))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    // Without the metrics, the dialog face at its usual 9 points.
    return CreatePointFont(L"MS Shell Dlg 2", 9, dpi);
}

HFONT CreatePointFont(std::wstring_view face, double points, int dpi)
{
    LOGFONTW font {};
    // A negative height asks for the character height without internal leading, which is what a
    // point size means: 9 points give -12 at 96 and -18 at 144.
    font.lfHeight = -int(std::lround(points * dpi / 72.0));
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed structure supplies the
    // terminator that a string_view may lack.
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

void SetAccessibleName(HWND control, const std::wstring &name)
{
    // A dynamic annotation: the system's accessibility proxy for the control
    // then reports this name instead of guessing one from a nearby label.
    IAccPropServices *services = nullptr;
    // COM must be initialised on this thread. If the service can't be had, the control simply
    // keeps the name it would have without the annotation.
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
            reinterpret_cast<void **>(&services))))
        return;
    services->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    services->Release();
}

} // namespace tessarin::win32
