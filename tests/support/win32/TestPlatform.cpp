/*
 * Supplies the Windows answers to platform questions, with system error texts taken from the
 * system itself. NoSuchFileWords goes through SystemWords, so its words follow the system's
 * default language.
 */
#include "TestPlatform.h"

#include "SystemWords.h"
#include "WideText.h"
#include "WindowsApi.h"

#include <string_view>

namespace tessarin::test {

std::string NullDevicePath()
{
    return "NUL";
}

std::string EndlessDevicePath()
{
    return "NUL";
}

bool NamesIgnoreCase()
{
    return true;
}

bool RunningUnderWine()
{
    // Wine's ntdll exports wine_get_version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string SystemWords(unsigned long error)
{
    // With ALLOCATE_BUFFER the system allocates the text and stores its address here; on failure
    // length is 0 and words stays empty.
    wchar_t *text = nullptr;
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring words = length > 0 ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    // System messages end in a full stop and CR LF: "not found.\r\n" becomes "not found". U+3002
    // is the Chinese full stop.
    while (!words.empty() && std::wstring_view(L" \r\n.\u3002").find(words.back()) != std::wstring_view::npos)
        words.pop_back();
    return win32::WideToAnsi(words);
}

std::string NoSuchFileWords()
{
    return SystemWords(ERROR_FILE_NOT_FOUND);
}

std::string FolderAsFileWords()
{
    return "a folder, not a file";
}

} // namespace tessarin::test
