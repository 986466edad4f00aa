#include "Win32ProgramLauncher.h"

#include "CommandParts.h"
#include "LaunchError.h"
#include "WidePath.h"
#include "WideText.h"
#include "Win32Error.h"
#include "WindowsApi.h"

#include <cerrno>
#include <initializer_list>
#include <vector>

namespace tessarin::win32 {

namespace {

bool isFile(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool hasFolder(const std::wstring &program)
{
    return program.find_first_of(L"\\/:") != std::wstring::npos;
}

bool hasExtension(const std::wstring &program)
{
    const std::size_t dot = program.rfind(L'.');
    return dot != std::wstring::npos && program.find_first_of(L"\\/", dot) == std::wstring::npos;
}

// The file a program text names, as the system would run it; "" when none.
// CreateProcessW takes no \\?\ name, so the plain path is handed on.
std::wstring resolve(const std::string &program)
{
    const std::wstring wide = AnsiToWide(program);
    if (wide.empty())
        return {};
    if (hasFolder(wide)) {
        for (const std::wstring &candidate : { wide, wide + L".exe" }) {
            if ((candidate == wide || !hasExtension(wide)) && isFile(LongFormOf(candidate)))
                return candidate;
        }
        return {};
    }
    // The folder of the running program, the current folder, the system
    // folders and PATH, as CreateProcessW itself looks.
    std::vector<wchar_t> found(MAX_PATH);
    for (;;) {
        const DWORD length
            = SearchPathW(nullptr, wide.c_str(), L".exe", static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0)
            return {};
        if (length < found.size()) {
            std::wstring path(found.data(), length);
            return isFile(path) ? path : std::wstring();
        }
        found.resize(length + 1);
    }
}

// Where the arguments begin in the command: after the program, as
// SplitCommandLine took it apart.
std::size_t argumentsStart(const std::string &command, const CommandParts &parts)
{
    std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos)
        return command.size();
    if (command[start] == '"')
        return std::min(command.size(), start + 1 + parts.program.size() + 1);
    return start + parts.program.size();
}

} // namespace

void Win32ProgramLauncher::Launch(const std::string &command)
{
    if (command.find('\0') != std::string::npos)
        throw LaunchError(command, EINVAL, SystemMessage(ERROR_INVALID_PARAMETER));
    const CommandParts parts = SplitCommandLine(
        command, [](const std::string &words) { return hasFolder(AnsiToWide(words)) && !resolve(words).empty(); });
    if (parts.program.empty())
        throw LaunchError(command, ENOENT, SystemMessage(ERROR_FILE_NOT_FOUND));
    const std::wstring application = resolve(parts.program);
    if (application.empty())
        throw LaunchError(command, ENOENT, SystemMessage(ERROR_FILE_NOT_FOUND));

    // The program sees its own name in quotes, then the arguments as written,
    // to take apart by its own rules.
    std::wstring line
        = L"\"" + AnsiToWide(parts.program) + L"\"" + AnsiToWide(command.substr(argumentsStart(command, parts)));
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started {};
    if (!CreateProcessW(
            application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        const DWORD error = GetLastError();
        throw LaunchError(command, ErrnoOf(error), SystemMessage(error));
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

} // namespace tessarin::win32
