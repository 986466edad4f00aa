/*
 * Runs one window's messages in a loop nested in the caller's, offering each message as F8, then
 * as a dialog key, before ordinary dispatch; RunModal disables the owner around it.
 */
#include "ModalLoop.h"

namespace tessarin::win32 {

bool TranslateErrorKey(HWND form, const MSG &message)
{
    if (form == nullptr || message.message != WM_KEYDOWN || message.wParam != VK_F8)
        return false;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(kErrorKeyCommand, shift ? 1 : 0), 0);
    return true;
}

void RunMessagesUntilClosed(HWND window)
{
    MSG message;
    // Asked again after each message, as any of them may destroy the window.
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1)
            return;
        if (got == 0) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        // The dialog keys go to whichever form window holds the message's target.
        HWND form = GetAncestor(message.hwnd, GA_ROOT);
        if (TranslateErrorKey(form, message))
            continue;
        if (form != nullptr && IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void RunModal(HWND window, HWND owner, bool visible)
{
    if (owner != nullptr)
        EnableWindow(owner, FALSE);
    // An invisible run disables the owner all the same; showing the window and activating the
    // owner afterwards are what it leaves out.
    if (visible) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    RunMessagesUntilClosed(window);
    if (owner != nullptr && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        if (visible)
            SetActiveWindow(owner);
    }
}

} // namespace tessarin::win32
