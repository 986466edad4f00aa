#pragma once

#include "Win32Api.h"

#include <functional>
#include <string>
#include <string_view>

namespace tessarin::test {

// Runs the action from the thread's message loop as soon as a loop runs (a
// modal one included), then stops.
class WhenLoopRuns {
public:
    explicit WhenLoopRuns(std::function<void()> action, UINT delayMs = 0);
    ~WhenLoopRuns();
    WhenLoopRuns(const WhenLoopRuns &) = delete;
    WhenLoopRuns &operator=(const WhenLoopRuns &) = delete;

private:
    static void CALLBACK fire(HWND, UINT, UINT_PTR id, DWORD);
    UINT_PTR m_timer;
};

// What a message box of this thread showed.
struct SeenMessageBox {
    std::wstring title;
    std::wstring text;
    int buttons = 0;
    HWND owner = nullptr;
};

// Reads the thread's message box from the loop it runs, then presses OK; the
// box is closed after ten seconds whatever happens.
class WhenMessageBoxShown {
public:
    explicit WhenMessageBoxShown(SeenMessageBox &seen);

private:
    WhenLoopRuns m_reader;
    WhenLoopRuns m_guard;
};

// Hands the message to the window's dialog manager as the message loop does;
// false when it was not a dialog key.
bool SendDialogKey(HWND form, HWND target, UINT message, WPARAM key);

// The first top-level window of this thread with the class name.
HWND FindThreadWindow(const wchar_t *className);

} // namespace tessarin::test
