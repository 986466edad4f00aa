#include "FolderEntries.h"

#include "CharText.h"
#include "FindStream.h"
#include "WidePath.h"
#include "WideText.h"
#include "Win32Error.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cerrno>

namespace tessarin {

FolderContents ListFolderEntries(const std::string &nativePath)
{
    const std::wstring folder = win32::AnsiToWide(nativePath);
    const std::wstring longFolder = win32::LongFormOf(folder);
    const DWORD attributes = GetFileAttributesW(longFolder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw win32::ErrorFor(GetLastError(), nativePath);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw PlatformError(PlatformError::Kind::NotFound, nativePath, ENOTDIR, "not a folder");

    // The volume and the file index tell a folder reached twice (through a
    // junction or a link) from two folders.
    FolderContents contents;
    HANDLE handle
        = CreateFileW(longFolder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw win32::ErrorFor(GetLastError(), nativePath);
    BY_HANDLE_FILE_INFORMATION information {};
    const BOOL known = GetFileInformationByHandle(handle, &information);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!known)
        throw win32::ErrorFor(error, nativePath);
    contents.device = information.dwVolumeSerialNumber;
    contents.inode = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;

    const std::uint32_t listError = win32::ReadFolderEntries(folder, [&contents](const WIN32_FIND_DATAW &entry) {
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool hidden = !isFolder && !win32::IsNormalFile(entry);
        std::string name = win32::WideToAnsi(entry.cFileName);
        const bool exact = win32::AnsiToWide(name) == entry.cFileName;
        // Symbolic links and junctions stand for another path; other reparse
        // points (placeholders of cloud files, deduplicated files) do not.
        const bool link = isFolder && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
            && IsReparseTagNameSurrogate(entry.dwReserved0);
        contents.entries.push_back(
            { std::move(name), isFolder ? EntryType::Folder : EntryType::RegularFile, hidden, exact, link });
    });
    if (listError != 0)
        throw PlatformError(
            PlatformError::Kind::Unreadable, nativePath, win32::ErrnoOf(listError), win32::SystemMessage(listError));
    return contents;
}

// "/" is never a byte inside a double-byte character, so it is replaced byte
// by byte; the system takes either separator, and shows "\\".
std::string NativeFolderPath(std::string_view path)
{
    std::string native(path);
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

std::string NativeEntryPath(const std::string &nativeFolder, std::string_view name)
{
    std::string path = nativeFolder;
    if (!path.empty()) {
        // A "\\" byte may be the second half of a double-byte character.
        const CharText text(path);
        const char32_t last = text.at(text.size() - 1);
        if (last != U'\\' && last != U'/' && !(text.size() == 2 && last == U':'))
            path.push_back('\\');
    }
    return path.append(name);
}

} // namespace tessarin
