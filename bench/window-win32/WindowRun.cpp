// tessarin-window-run.exe: opens the native main window, puts ROOT and
// MANIFEST in its boxes and presses the check button, timing each press from
// the click to the written summary and to the repainted window, and reports
// the process's peak working set. With --grab it writes the window as a
// bitmap once the run is shown; with --about it grabs the About window instead.
#include "ModalLoop.h"
#include "Platform.h"
#include "ResultListView.h"
#include "Win32Api.h"
#include "WindowText.h"
#include "frmMain.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <objbase.h>
#include <psapi.h>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: tessarin-window-run [--repeat N] [--grab FILE.bmp] [--about] ROOT MANIFEST\n";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double nowMs()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / frequency;
}

// Handles what is waiting (the grid's update, paints) without blocking.
void settle()
{
    MSG message;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// The window's client area as the screen shows it, as a 24-bit bitmap file.
// Without a window manager the system draws no title bar to take along.
bool grab(HWND window, const std::wstring &file)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    settle();
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = DWORD(header.bfOffBits + stride * std::size_t(height));
    std::ofstream out(std::filesystem::path(file), std::ios::binary);
    out.write(reinterpret_cast<const char *>(&header), sizeof header);
    out.write(reinterpret_cast<const char *>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char *>(bits), std::streamsize(stride * std::size_t(height)));
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bool(out);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::setlocale(LC_ALL, "");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int repeat = 1;
    std::wstring grabFile;
    bool about = false;
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--repeat" && i + 1 < argc)
            repeat = std::max(1, _wtoi(argv[++i]));
        else if (arg == L"--grab" && i + 1 < argc)
            grabFile = argv[++i];
        else if (arg == L"--about")
            about = true;
        else
            args.push_back(arg);
    }
    if (args.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    using tessarin::win32::frmMain;
    frmMain window(tessarin::ExecutableFolder());
    window.Show(SW_SHOWNORMAL);
    settle();
    SetWindowTextW(window.Control("txtPath"), args[0].c_str());
    SetWindowTextW(window.Control("txtXML"), args[1].c_str());
    HWND btnOk = window.Control("btnOk");
    // The shown window before any check: what the process holds without rows.
    PROCESS_MEMORY_COUNTERS shown{};
    shown.cb = sizeof shown;
    GetProcessMemoryInfo(GetCurrentProcess(), &shown, sizeof shown);

    // One untimed click first, so the timed ones all start from a full grid.
    SendMessageW(btnOk, BM_CLICK, 0, 0);
    settle();
    std::vector<double> toSummary;
    std::vector<double> toPainted;
    for (int i = 0; i < repeat; ++i) {
        const double start = nowMs();
        SendMessageW(btnOk, BM_CLICK, 0, 0);
        toSummary.push_back(nowMs() - start);
        settle();
        UpdateWindow(window.hwnd());
        toPainted.push_back(nowMs() - start);
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);

    std::printf("runs %d\n", repeat);
    std::printf("rows %lld\n", static_cast<long long>(window.Grid().Rows() - 1));
    std::printf("click_to_summary_ms median %.1f min %.1f max %.1f\n", median(toSummary),
                *std::min_element(toSummary.begin(), toSummary.end()),
                *std::max_element(toSummary.begin(), toSummary.end()));
    std::printf("click_to_painted_ms median %.1f\n", median(toPainted));
    std::printf("peak_working_set_mb %.1f\n", double(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
    std::printf("shown_window_working_set_mb %.1f\n", double(shown.PeakWorkingSetSize) / (1024.0 * 1024.0));
    std::wstring summary = tessarin::win32::WindowTextOf(window.Control("labShow"));
    std::replace(summary.begin(), summary.end(), L'\r', L' ');
    std::replace(summary.begin(), summary.end(), L'\n', L'/');
    std::printf("summary %s\n", tessarin::win32::FromWindowText(summary).c_str());
    std::fflush(stdout);

    int status = 0;
    if (!grabFile.empty() && !about && !grab(window.hwnd(), grabFile))
        status = 1;
    if (!grabFile.empty() && about) {
        // Grabbed from inside its modal loop, then closed with Esc.
        struct Grab {
            frmMain *main;
            std::wstring file;
            bool ok = false;
        };
        static Grab pending;
        pending = Grab{&window, grabFile};
        SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            if (HWND aboutWindow = pending.main->AboutWindow()) {
                pending.ok = grab(aboutWindow, pending.file);
                PostMessageW(aboutWindow, WM_COMMAND, IDCANCEL, 0);
            }
        });
        SendMessageW(window.Control("btnAbout"), BM_CLICK, 0, 0);
        status = pending.ok ? 0 : 1;
    }
    DestroyWindow(window.hwnd());
    CoUninitialize();
    return status;
}
