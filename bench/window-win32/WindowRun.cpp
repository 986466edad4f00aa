// tessarin-window-run.exe: the native main window for the window benchmark
// and the screenshots.
//
//   tessarin-window-run [--grab FILE.bmp] [--about | --tip] ROOT MANIFEST
//       opens the window, puts ROOT and MANIFEST in its boxes and presses the
//       check button; with --grab it writes the window as a bitmap once the
//       run is shown, with --about the About window instead, with --tip the
//       window after F8 with the reason's tooltip over it.
//   tessarin-window-run --serve ROOT MANIFEST
//       shows the window with ROOT and MANIFEST in its boxes and runs its
//       message loop as tessarin.exe does, telling the driver its windows; at
//       its close it prints the rows, the summary and its peak working set.
//   tessarin-window-run --bench ROUNDS CHECKER EMPTY ROOT MANIFEST
//       the driver: starts a --serve window and, in each round, times CHECKER
//       ROOT MANIFEST (rows to NUL) and EMPTY (a program that does nothing:
//       Wine's start-up) as whole processes, the click on 检查 from this
//       process (SendMessage(BM_CLICK) returns when the window's handler has),
//       and keys and clicks in the filled grid, each sent to the grid as the
//       window's message loop hands them on and timed to its return (the list
//       view paints the rows a key selects before it returns).
#include "ModalLoop.h"
#include "Platform.h"
#include "ResultListView.h"
#include "Translate.h"
#include "Win32Api.h"
#include "WindowText.h"
#include "frmMain.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <objbase.h>
#include <psapi.h>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: tessarin-window-run [--grab FILE.bmp] [--about | --tip] ROOT MANIFEST\n"
                      "       tessarin-window-run --serve ROOT MANIFEST\n"
                      "       tessarin-window-run --bench ROUNDS CHECKER EMPTY ROOT MANIFEST\n";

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

// The window's client area as the screen shows it, as a 24-bit bitmap file,
// with the part of `over` (a tooltip: a window of its own) outside it.
// Without a window manager the system draws no title bar to take along.
bool grab(HWND window, const std::wstring &file, HWND over = nullptr)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    settle();
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    RECT overRect {};
    if (over != nullptr && IsWindowVisible(over) && GetWindowRect(over, &overRect))
        UnionRect(&rect, &rect, &overRect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info {};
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
    BITMAPFILEHEADER header {};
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

double workingSetMb(SIZE_T bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

std::wstring quoted(const std::wstring &arg)
{
    return L'"' + arg + L'"';
}

// Starts a program with its output to `out` (NUL when nullptr); the caller
// waits for it and closes the handle.
HANDLE start(const std::wstring &commandLine, HANDLE out)
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE nul
        = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = out != nullptr ? out : nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process {};
    std::wstring line = commandLine;
    const BOOL started
        = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(nul);
    if (!started)
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// A whole process, from its start to its end, in milliseconds; < 0 when it
// could not be started or failed.
double timedRun(const std::wstring &commandLine)
{
    const double begin = nowMs();
    HANDLE process = start(commandLine, nullptr);
    if (process == nullptr)
        return -1;
    WaitForSingleObject(process, INFINITE);
    const double ms = nowMs() - begin;
    DWORD status = 1;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    // The checker fails the check of a tree that differs; only a crash counts.
    return status <= 1 ? ms : -1;
}

// One line of the served window's output.
std::string readLine(HANDLE pipe)
{
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (ReadFile(pipe, &c, 1, &got, nullptr) && got == 1 && c != '\n')
        line += c;
    return line;
}

struct Timings {
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    double med() const { return median(values); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

// What the grid gets from the message loop for a key: its key down and up.
double sendKey(HWND list, UINT key)
{
    const double begin = nowMs();
    SendMessageW(list, WM_KEYDOWN, key, 1);
    SendMessageW(list, WM_KEYUP, key, LPARAM(0xC0000001));
    return nowMs() - begin;
}

double sendClick(HWND list, POINT at)
{
    const double begin = nowMs();
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    return nowMs() - begin;
}

// The window the driver times: shown, its boxes filled, its own message loop.
int serve(const std::wstring &root, const std::wstring &manifest)
{
    using tessarin::win32::frmMain;
    frmMain window(tessarin::ExecutableFolder());
    window.Show(SW_SHOWNORMAL);
    SetForegroundWindow(window.hwnd());
    SetWindowTextW(window.Control("txtPath"), root.c_str());
    SetWindowTextW(window.Control("txtXML"), manifest.c_str());
    settle();
    PROCESS_MEMORY_COUNTERS shown {};
    shown.cb = sizeof shown;
    GetProcessMemoryInfo(GetCurrentProcess(), &shown, sizeof shown);
    const auto handle = [](HWND hwnd) { return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)); };
    std::printf("windows %llu %llu %llu %llu\n", handle(window.hwnd()), handle(window.Control("btnOk")),
        handle(window.Grid().hwnd()), handle(window.Control("labShow")));
    std::printf("shown_window_working_set_mb %.1f\n", workingSetMb(shown.PeakWorkingSetSize));
    // Where rows 2, 4 and 3 of a filled grid stand, for the driver's clicks.
    {
        // The empty grid's one row gives the first row's place and the rows' height.
        RECT first {};
        ListView_GetItemRect(window.Grid().hwnd(), 0, &first, LVIR_BOUNDS);
        const int height = int(first.bottom - first.top);
        const int middle = int(first.top) + height / 2;
        std::printf(
            "rows_at %d %d %d %d\n", int(first.left) + 20, middle + height, middle + 3 * height, middle + 2 * height);
    }
    std::fflush(stdout);
    tessarin::win32::RunMessagesUntilClosed(window.hwnd());
    PROCESS_MEMORY_COUNTERS memory {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("peak_working_set_mb %.1f\n", workingSetMb(memory.PeakWorkingSetSize));
    std::fflush(stdout);
    return 0;
}

// The window after one check, grabbed (or its About window) for the pictures.
int screenshot(
    const std::wstring &root, const std::wstring &manifest, const std::wstring &grabFile, bool about, bool tip)
{
    using tessarin::win32::frmMain;
    frmMain window(tessarin::ExecutableFolder());
    window.Show(SW_SHOWNORMAL);
    settle();
    SetWindowTextW(window.Control("txtPath"), root.c_str());
    SetWindowTextW(window.Control("txtXML"), manifest.c_str());
    SendMessageW(window.Control("btnOk"), BM_CLICK, 0, 0);
    settle();
    int status = 0;
    HWND shownTip = nullptr;
    if (tip) {
        // F8: the first ERROR row, its reason in the tip below it.
        if (window.Grid().SelectError(true))
            shownTip = window.Grid().ReasonTipWindow();
        settle();
    }
    if (!grabFile.empty() && !about && !grab(window.hwnd(), grabFile, shownTip))
        status = 1;
    if (!grabFile.empty() && about) {
        // Grabbed from inside its modal loop, then closed with Esc.
        struct Grab {
            frmMain *main;
            std::wstring file;
            bool ok = false;
        };
        static Grab pending;
        pending = Grab { &window, grabFile };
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
    return status;
}

int bench(int rounds, const std::wstring &checker, const std::wstring &empty, const std::wstring &root,
    const std::wstring &manifest, const std::wstring &self)
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return 1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE served = start(quoted(self) + L" --serve " + quoted(root) + L" " + quoted(manifest), writeEnd);
    CloseHandle(writeEnd);
    if (served == nullptr) {
        std::fputs("tessarin-window-run: the window could not be started\n", stderr);
        return 1;
    }
    unsigned long long handles[4] = {};
    const std::string windows = readLine(readEnd);
    if (std::sscanf(windows.c_str(), "windows %llu %llu %llu %llu", &handles[0], &handles[1], &handles[2], &handles[3])
        != 4) {
        std::fputs("tessarin-window-run: the window did not say where it is\n", stderr);
        return 1;
    }
    const std::string shownLine = readLine(readEnd);
    const auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handles[0]));
    const auto button = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handles[1]));
    const auto list = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handles[2]));
    const auto label = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handles[3]));
    const std::wstring checkLine = quoted(checker) + L" " + quoted(root) + L" " + quoted(manifest);

    // Rows near the top of the grid, for the clicks in it, where the window
    // found them (a rectangle does not cross between processes).
    std::vector<POINT> rowPoints;
    {
        const std::string points = readLine(readEnd);
        int x = 0, y[3] = {};
        if (std::sscanf(points.c_str(), "rows_at %d %d %d %d", &x, &y[0], &y[1], &y[2]) == 4)
            rowPoints = { POINT { x, y[0] }, POINT { x, y[1] }, POINT { x, y[2] } };
    }
    // The keys a user pages through results with, F8 to the next error, and
    // clicks on a row.
    const UINT keys[] = { VK_DOWN, VK_DOWN, VK_NEXT, VK_UP, VK_END, VK_PRIOR, VK_HOME, VK_F8, VK_F8 };
    Timings checks, starts, nets, clicks, keyTimes, gridClicks, ratios;
    const auto round = [&](bool timed) {
        const double check = timedRun(checkLine);
        const double startUp = timedRun(quoted(empty));
        const double begin = nowMs();
        SendMessageW(button, BM_CLICK, 0, 0);
        const double click = nowMs() - begin;
        std::vector<double> keyRound, clickRound;
        for (const UINT key : keys)
            keyRound.push_back(sendKey(list, key));
        for (const POINT &at : rowPoints)
            clickRound.push_back(sendClick(list, at));
        // The last click selects the row it was aimed at (item 2), or the clicks timed nothing.
        if (SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED) != 2)
            return false;
        if (!timed)
            return check >= 0 && startUp >= 0;
        checks.add(check);
        starts.add(startUp);
        nets.add(check - startUp);
        clicks.add(click);
        ratios.add(click / (check - startUp));
        for (const double ms : keyRound)
            keyTimes.add(ms);
        for (const double ms : clickRound)
            gridClicks.add(ms);
        return check >= 0 && startUp >= 0;
    };
    // One round untimed first: every program read once, the grid filled.
    bool ok = round(false);
    for (int i = 0; ok && i < rounds; ++i)
        ok = round(true);
    const auto rows = static_cast<long long>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    wchar_t text[512] = {};
    GetWindowTextW(label, text, 512);
    std::wstring summary = text;
    std::replace(summary.begin(), summary.end(), L'\r', L' ');
    std::replace(summary.begin(), summary.end(), L'\n', L'/');
    // Posted, as the close box's click comes: the loop then sees the window gone.
    PostMessageW(window, WM_CLOSE, 0, 0);
    std::string peak;
    for (std::string line = readLine(readEnd); !line.empty(); line = readLine(readEnd)) {
        if (line.rfind("peak_working_set_mb ", 0) == 0)
            peak = line.substr(20);
    }
    WaitForSingleObject(served, INFINITE);
    CloseHandle(served);
    CloseHandle(readEnd);
    if (!ok) {
        std::fputs(
            "tessarin-window-run: the checker or the empty program did not run, or a click missed its row\n", stderr);
        return 1;
    }
    std::printf("rounds %d\n", rounds);
    std::printf("rows %lld\n", rows);
    std::printf("checker_ms %.1f\n", checks.med());
    std::printf("start_ms %.1f\n", starts.med());
    std::printf("checker_net_ms %.1f\n", nets.med());
    std::printf("click_ms %.1f max %.1f\n", clicks.med(), clicks.max());
    std::printf("click_over_net %.2f\n", ratios.med());
    std::printf("key_ms %.1f max %.1f\n", keyTimes.med(), keyTimes.max());
    std::printf("grid_click_ms %.1f max %.1f\n", gridClicks.med(), gridClicks.max());
    std::printf("%s\n", shownLine.c_str());
    std::printf("peak_working_set_mb %s\n", peak.c_str());
    // In UTF-8 for the script, whatever the window's code page.
    std::string utf8(
        std::size_t(WideCharToMultiByte(CP_UTF8, 0, summary.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, summary.c_str(), -1, utf8.data(), int(utf8.size()), nullptr, nullptr);
    std::printf("summary %s\n", utf8.c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::setlocale(LC_ALL, "");
    // As the program does: its windows are Chinese whatever the locale.
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);

    std::wstring grabFile;
    bool about = false;
    bool tip = false;
    bool serving = false;
    int rounds = 0;
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--grab" && i + 1 < argc)
            grabFile = argv[++i];
        else if (arg == L"--about")
            about = true;
        else if (arg == L"--tip")
            tip = true;
        else if (arg == L"--serve")
            serving = true;
        else if (arg == L"--bench" && i + 1 < argc)
            rounds = std::max(1, _wtoi(argv[++i]));
        else
            args.push_back(arg);
    }
    int status = 0;
    if (rounds > 0 && args.size() == 4) {
        status = bench(rounds, args[0], args[1], args[2], args[3], argv[0]);
    } else if (serving && args.size() == 2) {
        status = serve(args[0], args[1]);
    } else if (rounds == 0 && !serving && args.size() == 2) {
        status = screenshot(args[0], args[1], grabFile, about, tip);
    } else {
        std::fputs(kUsage, stderr);
        status = 2;
    }
    CoUninitialize();
    return status;
}
