/*
 * Keeps the calling thread's windows painting while it waits for work to finish. Wake posts a
 * message to a message-only window, whose procedure runs the drain function given to Wait; the
 * loop ends once that function returns true. Wait must run on the thread that constructed the
 * object, because the relay's messages go to that thread's queue.
 */
#include "RunMessages.h"

#include <system_error>

namespace tessarin::win32 {

namespace {

constexpr wchar_t kRelayClass[] = L"TessarinRunRelay";
constexpr UINT kDrainMessage = WM_APP + 0x21;

} // namespace

RunMessages::RunMessages()
{
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = relayProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kRelayClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)atom;
    m_relay = CreateWindowExW(
        0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_relay == nullptr)
        throw std::system_error(int(GetLastError()), std::system_category(), "CreateWindowExW");
    SetWindowLongPtrW(m_relay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

RunMessages::~RunMessages()
{
    DestroyWindow(m_relay);
}

bool RunMessages::IsInput(UINT message) noexcept
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER
        || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE;
}

void RunMessages::Wake()
{
    // Posted, not sent, so the caller goes on without waiting for the drain to run.
    PostMessageW(m_relay, kDrainMessage, 0, 0);
}

LRESULT CALLBACK RunMessages::relayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kDrainMessage) {
        auto *self = FromMessageValue<RunMessages *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // A wake handled outside Wait finds no function, and one handled after the drain returned
        // true does not call it again.
        if (self != nullptr && self->m_drain != nullptr && !self->m_done)
            self->m_done = (*self->m_drain)();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RunMessages::Wait(const std::function<bool()> &drain)
{
    m_drain = &drain;
    m_done = false;
    bool quit = false;
    WPARAM quitCode = 0;
    MSG message;
    while (!m_done) {
        // Only a filter or window of the caller's makes GetMessage fail; there is none.
        if (GetMessageW(&message, nullptr, 0, 0) == 0) {
            // Kept for the loop outside: the run's rows still come.
            quit = true;
            // GetMessageW has taken WM_QUIT off the queue, so its code is saved and posted again
            // once the drain is done.
            quitCode = message.wParam;
            continue;
        }
        // Removed undelivered, so keys and clicks made during the wait do not act on the windows
        // afterwards.
        if (IsInput(message.message))
            continue;
        DispatchMessageW(&message);
    }
    m_drain = nullptr;
    if (quit)
        PostQuitMessage(int(quitCode));
}

} // namespace tessarin::win32
