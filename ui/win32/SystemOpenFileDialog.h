#pragma once

#include "OpenFileDialog.h"
#include "Win32Api.h"

namespace tessarin::win32 {

// The system's open-file dialog (GetOpenFileNameW) over its owner window.
class SystemOpenFileDialog final : public OpenFileDialog {
public:
    explicit SystemOpenFileDialog(HWND owner);

    void SetFilter(const std::wstring &filter) override { m_filter = filter; }
    void SetDialogTitle(const std::wstring &title) override { m_title = title; }
    void ShowOpen() override;
    std::wstring FileName() const override { return m_fileName; }

private:
    HWND m_owner;
    std::wstring m_filter;
    std::wstring m_title;
    std::wstring m_fileName;
};

// "xml|*.xml" as the dialog takes it: each description and pattern ended by a
// NUL, and one more NUL after the last pair. A description without a pattern
// after it is dropped.
std::wstring FilterForDialog(const std::wstring &filter);

} // namespace tessarin::win32
