#pragma once

#include "Win32Api.h"

namespace tessarin::win32 {

// The command F8 (previous: Shift+F8) becomes for the form that holds the
// focus, wherever in it the focus is: WM_COMMAND with this id, and 1 in the
// high word of wParam for Shift+F8.
inline constexpr int kErrorKeyCommand = 0x7F08;

// Turns an F8 key press into that command for its form; false for any other
// message, which then takes its usual way.
bool TranslateErrorKey(HWND form, const MSG &message);

// Runs the thread's messages until the window is destroyed, with the dialog
// keys (Tab, Enter, Esc, access keys) and F8 handled for it. A WM_QUIT that arrives
// meanwhile ends the loop and is posted again for the loop outside.
void RunMessagesUntilClosed(HWND window);

// Shows the window modally over its owner: the owner takes no input until
// the window is destroyed, then gets the activation back.
void RunModal(HWND window, HWND owner, bool visible = true);

} // namespace tessarin::win32
