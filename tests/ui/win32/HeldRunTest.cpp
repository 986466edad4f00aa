// A run held at a slow disk: another process's WM_NULL gets its answer, as
// the system's hung-window check asks it; input of every kind does nothing;
// the wait cursor shows until the run's rows and summary are in.
#include "CheckEngine.h"
#include "FakeOpenFileDialog.h"
#include "HeldServices.h"
#include "MemoryGrid.h"
#include "ResultListView.h"
#include "RunProcess.h"
#include "TempTree.h"
#include "WindowRunTree.h"
#include "WindowText.h"
#include "frmMain.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace tessarin::win32 {
namespace {

using test::FakeWin32OpenFileDialog;
using test::HeldServices;
using test::MemoryGrid;
using test::RunGate;
using test::TempTree;

// Calls the action from the thread's message loop, a modal one included,
// every 10 ms until it returns true.
class EveryTick {
public:
    explicit EveryTick(std::function<bool()> action)
        : m_action(std::move(action))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 10, &EveryTick::fire);
    }
    ~EveryTick()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    EveryTick(const EveryTick &) = delete;
    EveryTick &operator=(const EveryTick &) = delete;

private:
    static void CALLBACK fire(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_current != nullptr && !s_current->m_done)
            s_current->m_done = s_current->m_action();
    }

    static inline EveryTick *s_current = nullptr;
    std::function<bool()> m_action;
    UINT_PTR m_timer = 0;
    bool m_done = false;
};

// The thread's messages that are waiting, handled as the program's loop does.
void handlePending(HWND form)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TEST(HeldRunTest, AnswersAndTakesNoInputWhileARunIsHeld)
{
    const TempTree tree;
    const std::string xml = WriteWindowRunTree(tree, 50, 5);
    // What the engine gives for the same tree over a grid of its own.
    MemoryGrid direct;
    const RunSummary expected = RunOverMemoryGrid(direct, tree, xml);

    RunGate gate;
    MainWindowServices windowServices;
    windowServices.cdl = std::make_unique<FakeWin32OpenFileDialog>();
    windowServices.check = std::make_unique<HeldServices>(gate);
    frmMain window("C:\\tool", std::move(windowServices));
    HWND txtPath = window.Control("txtPath");
    HWND btnOk = window.Control("btnOk");
    const std::wstring root = ToWindowText(tree.rootText());
    SetWindowTextW(txtPath, root.c_str());
    SetWindowTextW(window.Control("txtXML"), ToWindowText(xml).c_str());

    // The cursor, seen from the window's thread while the run waits at the gate.
    std::atomic<bool> seen { false };
    bool waitCursor = false;
    const EveryTick look([&] {
        if (!gate.Reached())
            return false;
        waitCursor = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
        seen = true;
        return true;
    });
    bool answered = false;
    std::string probeSays;
    std::thread user([&] {
        if (gate.WaitReached()) {
            char handle[32];
            std::snprintf(handle, sizeof handle, "%llx", static_cast<unsigned long long>(UINT_PTR(window.hwnd())));
            const test::ProcessResult probe = test::RunProcess(TESSARIN_ANSWER_PROBE, { handle });
            answered = probe.exitCode == 0;
            probeSays = probe.out + probe.err;
            // A click, a posted click, keys to the path box and to the window, and a close.
            PostMessageW(btnOk, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageW(btnOk, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            PostMessageW(btnOk, BM_CLICK, 0, 0);
            PostMessageW(txtPath, WM_CHAR, L'x', 1);
            PostMessageW(txtPath, WM_KEYDOWN, VK_RETURN, 1);
            PostMessageW(window.hwnd(), WM_SYSKEYDOWN, VK_F4, 1 << 29);
            for (int i = 0; i < 1000 && !seen; ++i)
                Sleep(10);
        }
        gate.Open();
    });
    SendMessageW(btnOk, BM_CLICK, 0, 0);
    user.join();
    // Input that was only held back would act now.
    handlePending(window.hwnd());

    EXPECT_TRUE(answered) << "WM_NULL from another process: " << probeSays;
    EXPECT_TRUE(seen && waitCursor) << "no wait cursor during the run";
    EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(gate.Passes(), 1) << "input during the run started another";
    EXPECT_EQ(WindowTextOf(txtPath), root);
    EXPECT_TRUE(IsWindow(window.hwnd()));

    std::wstring summary;
    for (const wchar_t c : ToWindowText(expected.text)) {
        summary += c;
        if (c == L'\r')
            summary += L'\n';
    }
    EXPECT_EQ(WindowTextOf(window.Control("labShow")), summary);
    const ResultListView &grid = window.Grid();
    ASSERT_EQ(grid.Rows(), direct.Rows());
    for (int row = 1; row < direct.Rows(); ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 0), direct.row(row).cells[0].text) << row;
        EXPECT_EQ(grid.TextMatrix(row, 1), direct.row(row).cells[1].text) << row;
        EXPECT_EQ(grid.CellBackColor(row, 1), direct.row(row).cells[1].background) << row;
    }
}

// A close from another program during a run waits for the run's summary,
// as it did when the run read no messages; the window then closes.
TEST(HeldRunTest, ACloseDuringARunWaitsForItsEnd)
{
    const TempTree tree;
    tree.file("Test.xml", "<fileName>Test.xml</fileName>\n");
    RunGate gate;
    MainWindowServices windowServices;
    windowServices.cdl = std::make_unique<FakeWin32OpenFileDialog>();
    windowServices.check = std::make_unique<HeldServices>(gate);
    auto window = std::make_unique<frmMain>("C:\\tool", std::move(windowServices));
    HWND hwnd = window->hwnd();
    SetWindowTextW(window->Control("txtPath"), ToWindowText(tree.rootText()).c_str());
    SetWindowTextW(window->Control("txtXML"), ToWindowText(tree.rootText() + "\\Test.xml").c_str());
    // A timer comes only when no posted message waits: at the tick after
    // the close was posted, the window has had it.
    bool posted = false;
    bool openDuringRun = false;
    const EveryTick closeDuringRun([&] {
        if (!gate.Reached())
            return false;
        if (!posted) {
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            posted = true;
            return false;
        }
        openDuringRun = IsWindow(hwnd) != FALSE;
        gate.Open();
        return true;
    });
    SendMessageW(window->Control("btnOk"), BM_CLICK, 0, 0);
    gate.Open();
    EXPECT_TRUE(openDuringRun);
    EXPECT_EQ(WindowTextOf(window->Control("labShow")), L"共检查文件数为：1");
    handlePending(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
}

} // namespace
} // namespace tessarin::win32
