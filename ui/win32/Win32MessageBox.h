#pragma once

#include "MessageBox.h"
#include "Win32Api.h"

namespace tessarin::win32 {

// The message box as the system's MessageBoxW over its owner window, with
// the application's name in its title bar and an OK button only.
class Win32MessageBox final : public MessageBox {
public:
    explicit Win32MessageBox(HWND owner);

    void Show(const std::string &prompt) override;
    void SetOwner(HWND owner) noexcept { m_owner = owner; }

private:
    HWND m_owner;
};

// The title of message boxes that name none of their own.
inline constexpr wchar_t kApplicationTitle[] = L"Tessarin";

} // namespace tessarin::win32
