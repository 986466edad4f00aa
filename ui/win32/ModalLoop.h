#pragma once

#include "Win32Api.h"

namespace tessarin::win32 {

// Runs the thread's messages until the window is destroyed, with the dialog
// keys (Tab, Enter, Esc, access keys) handled for it. A WM_QUIT that arrives
// meanwhile ends the loop and is posted again for the loop outside.
void RunMessagesUntilClosed(HWND window);

// Shows the window modally over its owner: the owner takes no input until
// the window is destroyed, then gets the activation back.
void RunModal(HWND window, HWND owner, bool visible = true);

} // namespace tessarin::win32
