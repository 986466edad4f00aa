// The real tessarin.exe, started as a user starts it from an install folder:
// its window opens with that folder and its Test.xml in the boxes, and closing
// it ends the program.
#include "TempTree.h"
#include "Win32Api.h"
#include "WindowText.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tessarin::win32 {
namespace {

// Turns the build's slash path into one a Windows program can open: Wine maps Z: to the Unix root,
// so /build/app becomes Z:\build\app. Each char is widened on its own, so the path has to be plain
// ASCII.
std::filesystem::path builtProgram()
{
    std::string path = TESSARIN_APP;
    for (char &c : path) {
        if (c == '/')
            c = '\\';
    }
    return std::filesystem::path(L"Z:" + std::wstring(path.begin(), path.end()));
}

// Carries the process id into the EnumWindows callback and the window back out, since a lambda
// passed as a plain function pointer can capture nothing.
struct Found {
    DWORD process;
    HWND window;
};

HWND mainWindowOf(DWORD process)
{
    Found found { process, nullptr };
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *f = reinterpret_cast<Found *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64];
            // A window that exists but is still hidden doesn't count, so the caller keeps polling
            // until the user could see it.
            if (owner == f->process && GetClassNameW(window, name, 64) > 0 && wcscmp(name, L"TessarinMain") == 0
                && IsWindowVisible(window)) {
                f->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// The edit boxes in the order they stand in the window: the root box, then the manifest's.
std::vector<std::wstring> boxTexts(HWND window)
{
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32];
        if (GetClassNameW(child, name, 32) == 0 || _wcsicmp(name, L"Edit") != 0)
            continue;
        // Another process's box: GetWindowText would not ask it, WM_GETTEXT does.
        wchar_t text[1024] = {};
        // The count includes the terminating null, so at most 1023 characters arrive.
        SendMessageW(child, WM_GETTEXT, 1024, LPARAM(text));
        texts.push_back(text);
    }
    return texts;
}

TEST(StartupTest, OpensOnItsOwnFolderAndEndsWhenClosed)
{
    const test::TempTree tree;
    // The space and the Chinese characters make the start depend on correct quoting and on
    // wide-character paths.
    const std::filesystem::path folder = tree.root() / L"安装 目录";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(builtProgram(), folder / L"tessarin.exe");
    const std::wstring program = (folder / L"tessarin.exe").wstring();

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started {};
    // CreateProcessW may write to its command line, so it gets a mutable string.
    std::wstring commandLine = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
        folder.wstring().c_str(), &startup, &started));
    WaitForInputIdle(started.hProcess, 10'000);
    HWND window = nullptr;
    // An idle process need not have shown its window yet, so this looks up to 200 times, 50 ms
    // apart: about ten seconds.
    for (int i = 0; i < 200 && window == nullptr; ++i) {
        window = mainWindowOf(started.dwProcessId);
        if (window == nullptr)
            Sleep(50);
    }
    std::vector<std::wstring> boxes;
    std::wstring caption;
    // The texts are read before WM_CLOSE is posted, because the window is gone afterwards.
    if (window != nullptr) {
        boxes = boxTexts(window);
        caption = WindowTextOf(window);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // Without a window nothing asked the program to close, so this can wait the full 15 seconds
    // before the process is terminated.
    const DWORD ended = WaitForSingleObject(started.hProcess, 15'000);
    if (ended != WAIT_OBJECT_0)
        TerminateProcess(started.hProcess, 1);
    // Starts as a failure, so an exit code that cannot be read doesn't pass for 0.
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);

    // Checked only now because a failed ASSERT leaves the test at once, which would have skipped
    // ending the process and closing its handles.
    ASSERT_NE(window, nullptr) << "no main window appeared";
    EXPECT_EQ(caption, L"Tessarin");
    EXPECT_EQ(boxes, (std::vector<std::wstring> { folder.wstring(), folder.wstring() + L"\\Test.xml" }));
    EXPECT_EQ(ended, WAIT_OBJECT_0);
    EXPECT_EQ(status, 0u);
}

} // namespace
} // namespace tessarin::win32
