#include "LineWindow.h"

#include "WindowText.h"

namespace tessarin::win32 {

namespace {

const wchar_t kLineClass[] = L"TessarinLine";

LRESULT CALLBACK lineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        // Clicks go through to whatever lies below.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(LineColour(window));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void registerLineClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = lineProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kLineClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)atom;
}

} // namespace

HWND CreateLineWindow(HWND parent, const forms::LineDescription &line)
{
    registerLineClass();
    // Its text is never shown: it is what a screen reader says for it.
    const std::string_view text = line.accessibleName.empty() ? line.name : line.accessibleName;
    HWND window = CreateWindowExW(0, kLineClass, FormText(text).c_str(), WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 0,
        0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The colour value is the control's own data: 0x00BBGGRR, as a COLORREF is.
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(line.colour));
    return window;
}

COLORREF LineColour(HWND line)
{
    const auto colour = std::uint32_t(GetWindowLongPtrW(line, GWLP_USERDATA));
    return colour == forms::kDefaultColour ? GetSysColor(COLOR_WINDOWTEXT) : COLORREF(colour);
}

} // namespace tessarin::win32
