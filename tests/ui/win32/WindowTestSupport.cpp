#include "WindowTestSupport.h"

#include <map>
#include <stdexcept>

namespace tessarin::test {

namespace {

std::map<UINT_PTR, std::function<void()>> &pendingActions()
{
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

} // namespace

WhenLoopRuns::WhenLoopRuns(std::function<void()> action, UINT delayMs)
    : m_timer(SetTimer(nullptr, 0, delayMs == 0 ? USER_TIMER_MINIMUM : delayMs, &WhenLoopRuns::fire))
{
    pendingActions()[m_timer] = std::move(action);
}

WhenLoopRuns::~WhenLoopRuns()
{
    KillTimer(nullptr, m_timer);
    pendingActions().erase(m_timer);
}

void CALLBACK WhenLoopRuns::fire(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    auto found = pendingActions().find(id);
    if (found == pendingActions().end())
        return;
    const std::function<void()> action = std::move(found->second);
    pendingActions().erase(found);
    action();
}

bool SendDialogKey(HWND form, HWND target, UINT message, WPARAM key)
{
    MSG msg {};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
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
