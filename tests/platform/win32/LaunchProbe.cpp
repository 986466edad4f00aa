// A program for the launcher's tests to start: writes, to the file named by
// its first argument, its own path, the folder the platform says holds it,
// its arguments and how it was asked to show its window, one per line in
// UTF-8, then exits.
#include "LocaleEncoding.h"
#include "Platform.h"

// windows.h first: shellapi.h needs what it declares.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 2)
        return 2;
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);

    std::string report = utf8(self) + "\n";
    report += "folder:" + tessarin::LocaleToUtf8(tessarin::ExecutableFolder()) + "\n";
    for (int i = 2; i < argc; ++i)
        report += "arg:" + utf8(argv[i]) + "\n";
    const bool showGiven = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    report += "show:" + std::to_string(showGiven ? startup.wShowWindow : -1) + " " + std::to_string(show) + "\n";

    // Written beside the target and renamed, so the test never reads half of it.
    const std::wstring target = argv[1];
    const std::wstring part = target + L".part";
    const HANDLE file
        = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
