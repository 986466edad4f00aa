/*
 * Sorts Win32 error codes into absences and failures and gives each an errno value. ErrorFor joins
 * the two: IsAbsence picks the kind, ErrnoOf the number.
 */
#include "win32/Win32Error.h"

#include <cerrno>
#include "win32/WindowsApi.h"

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
    // This code and ERROR_FILENAME_EXCED_RANGE are absences too; without cases of their own they
    // would end as ENOENT.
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
        // ERROR_BAD_NETPATH, for one, gives ENOENT, while a code in neither list, such as
        // ERROR_CRC, gives EIO.
        return IsAbsence(error) ? ENOENT : EIO;
    }
}

PlatformError ErrorFor(std::uint32_t error, const std::string &path)
{
    return PlatformError(IsAbsence(error) ? PlatformError::Kind::NotFound : PlatformError::Kind::Unreadable, path,
                         ErrnoOf(error));
}

} // namespace tessarin::win32
