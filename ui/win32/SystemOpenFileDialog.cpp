#include "SystemOpenFileDialog.h"

#include "Translate.h"

#include <stdexcept>
#include <vector>

namespace tessarin::win32 {

namespace {

// Long paths as the dialog returns them with no length prefix.
constexpr DWORD kFileNameCapacity = 32768;

using GetOpenFileNameFunction = BOOL(WINAPI *)(LPOPENFILENAMEW);

// The dialog's library comes in at the first browse, not at start: with all
// it pulls in, it would be a third of the window's memory under Wine.
GetOpenFileNameFunction getOpenFileName()
{
    static const GetOpenFileNameFunction function = [] {
        HMODULE library = LoadLibraryW(L"comdlg32.dll");
        FARPROC found = library != nullptr ? GetProcAddress(library, "GetOpenFileNameW") : nullptr;
        // Through the generic function type, the one cast the compiler takes as intended.
        return reinterpret_cast<GetOpenFileNameFunction>(reinterpret_cast<void (*)()>(found));
    }();
    return function;
}

} // namespace

SystemOpenFileDialog::SystemOpenFileDialog(HWND owner)
    : m_owner(owner)
{
}

void SystemOpenFileDialog::ShowOpen()
{
    const std::wstring filter = FilterForDialog(m_filter);
    std::vector<wchar_t> name(kFileNameCapacity, L'\0');
    OPENFILENAMEW dialog {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kFileNameCapacity;
    dialog.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    // The folder the user last browsed is the system's to remember; no
    // other setting is made.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    const GetOpenFileNameFunction show = getOpenFileName();
    if (show == nullptr)
        throw std::runtime_error(Translate("the system's open-file dialog is not available"));
    m_fileName = show(&dialog) ? std::wstring(name.data()) : std::wstring();
}

std::wstring FilterForDialog(const std::wstring &filter)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filter.find(L'|', start);
        parts.push_back(filter.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos)
            break;
        start = bar + 1;
    }
    std::wstring result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        result += parts[i];
        result += L'\0';
        result += parts[i + 1];
        result += L'\0';
    }
    if (!result.empty())
        result += L'\0';
    return result;
}

} // namespace tessarin::win32
