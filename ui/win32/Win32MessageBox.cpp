/*
 * Converts the prompt from the engine's ANSI text to UTF-16, then blocks until the box is closed.
 */
#include "Win32MessageBox.h"

#include "WindowText.h"

namespace tessarin::win32 {

Win32MessageBox::Win32MessageBox(HWND owner)
    : m_owner(owner)
{
}

void Win32MessageBox::Show(const std::string &prompt)
{
    MessageBoxW(m_owner, ToWindowText(prompt).c_str(), kApplicationTitle, MB_OK);
}

} // namespace tessarin::win32
