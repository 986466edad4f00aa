/*
 * Lets a test act while its own thread is stuck in a message loop, such as that of a modal message
 * box. Thread timers run stored actions from whichever loop dispatches them, and the message box
 * helper builds on two such timers. The window search covers the calling thread only, so helpers
 * and windows must share one thread.
 */
#include "WindowTestSupport.h"

#include "WindowText.h"

#include <map>
#include <stdexcept>

namespace tessarin::test {

namespace {

// A timer callback receives only the timer's id, so the actions are looked up by it here.
std::map<UINT_PTR, std::function<void()>> &pendingActions()
{
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

} // namespace

WhenLoopRuns::WhenLoopRuns(std::function<void()> action, UINT delayMs)
    : m_timer(SetTimer(nullptr, 0, delayMs == 0 ? USER_TIMER_MINIMUM : delayMs, &WhenLoopRuns::fire))
{
    // Without a window SetTimer picks the id itself, so the action can only be stored afterwards.
    // That is early enough, as the callback needs this thread to dispatch messages first.
    pendingActions()[m_timer] = std::move(action);
}

WhenLoopRuns::~WhenLoopRuns()
{
    KillTimer(nullptr, m_timer);
    pendingActions().erase(m_timer);
}

void CALLBACK WhenLoopRuns::fire(HWND, UINT, UINT_PTR id, DWORD)
{
    // Windows timers repeat, so this one is stopped before the action, which may run a loop of its
    // own.
    KillTimer(nullptr, id);
    auto found = pendingActions().find(id);
    if (found == pendingActions().end())
        return;
    // Taken out of the map before it runs, so the action may itself add or remove timers.
    const std::function<void()> action = std::move(found->second);
    pendingActions().erase(found);
    action();
}

WhenMessageBoxShown::WhenMessageBoxShown(SeenMessageBox &seen)
    : m_reader(
        [&seen] {
            // #32770 is the window class of standard dialogs, message boxes included. The reader
            // fires once, so a box not up after 200 ms is left to the guard.
            HWND box = FindThreadWindow(L"#32770");
            if (box == nullptr)
                return;
            seen.title = win32::WindowTextOf(box);
            seen.owner = GetWindow(box, GW_OWNER);
            for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                wchar_t windowClass[32];
                GetClassNameW(child, windowClass, 32);
                // The icon is a static control too, but without text, so it doesn't overwrite the
                // message.
                if (_wcsicmp(windowClass, L"Button") == 0)
                    ++seen.buttons;
                else if (_wcsicmp(windowClass, L"Static") == 0 && !win32::WindowTextOf(child).empty())
                    seen.text = win32::WindowTextOf(child);
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        },
        200)
    , m_guard(
          [] {
              if (HWND box = FindThreadWindow(L"#32770"))
                  EndDialog(box, IDOK);
          },
          10'000)
{
}

bool SendDialogKey(HWND form, HWND target, UINT message, WPARAM key)
{
    MSG msg {};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
    // A repeat count of one, as for a single key press.
    msg.lParam = 1;
    return IsDialogMessageW(form, &msg) != FALSE;
}

HWND FindThreadWindow(const wchar_t *className)
{
    struct Search {
        const wchar_t *className;
        HWND found;
    } search { className, nullptr };
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            wchar_t name[64];
            if (GetClassNameW(window, name, 64) > 0 && wcscmp(name, s->className) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace tessarin::test
