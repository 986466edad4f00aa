/*
 * Turns system error codes into what the engine reports: an absence or a failure to look, an errno
 * value, and message text. ErrorFor combines the three into one exception object, which the caller
 * throws. IsAbsence decides the error's kind and is also the fallback for the errno value, so a
 * code added there changes both.
 */
#include "Win32Error.h"

#include "Translate.h"
#include "WideText.h"
#include "WindowsApi.h"

#include <cerrno>
#include <string>

namespace tessarin::win32 {

bool IsAbsence(std::uint32_t error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
        return true;
    default:
        return false;
    }
}

int ErrnoOf(std::uint32_t error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    // This code and ERROR_FILENAME_EXCED_RANGE are absences too; without their own cases the
    // default would make them ENOENT.
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_BAD_EXE_FORMAT:
        return ENOEXEC;
    default:
        return IsAbsence(error) ? ENOENT : EIO;
    }
}

std::string SystemMessage(std::uint32_t error)
{
    // The system allocates the buffer, so the call gets the address of the pointer, cast, and
    // LocalFree must release it. Inserts are ignored because no arguments are passed for them.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS
        | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    wchar_t *text = nullptr;
    // The user's default language, else whatever language the system has it in.
    DWORD length = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        length = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // The text is copied before its buffer is freed; if both calls failed, the pointer is null,
    // which LocalFree accepts.
    std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    // The width mask leaves a blank where the line ended; a Chinese message
    // closes with an ideographic full stop.
    while (!message.empty()
        && (message.back() == L' ' || message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.'
            || message.back() == L'\u3002'))
        message.pop_back();
    // Reached when the system has no text for the code, or only characters trimmed above.
    if (message.empty())
        return FillText(Translate("system error {1}"), { std::to_string(error) });
    return WideToAnsi(message);
}

PlatformError ErrorFor(std::uint32_t error, const std::string &path)
{
    return PlatformError(IsAbsence(error) ? PlatformError::Kind::NotFound : PlatformError::Kind::Unreadable, path,
        ErrnoOf(error), SystemMessage(error));
}

} // namespace tessarin::win32
