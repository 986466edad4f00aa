#include "FolderEntries.h"

#include "DirectoryStream.h"
#include "EntryType.h"
#include "NativePath.h"
#include "PlatformError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessarin {

FolderContents ListFolderEntries(const std::string &nativePath)
{
    DirectoryStream folder(nativePath);
    if (!folder.isOpen()) {
        const int err = folder.error();
        throw PlatformError(
            err == ENOENT || err == ENOTDIR ? PlatformError::Kind::NotFound : PlatformError::Kind::Unreadable,
            nativePath, err);
    }
    struct stat st { };
    if (::fstat(folder.fd(), &st) != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, errno);
    FolderContents contents;
    contents.device = static_cast<std::uint64_t>(st.st_dev);
    contents.inode = static_cast<std::uint64_t>(st.st_ino);
    bool reached = false;
    while (const dirent *entry = folder.Next()) {
        EntryType type = EntryType::Other;
        if (const int err = TypeReachedEntry(folder.fd(), entry->d_name, entry->d_type, reached, type))
            throw PlatformError(PlatformError::Kind::Unreadable, nativePath + "/" + entry->d_name, err);
        bool link = entry->d_type == DT_LNK;
        if (type == EntryType::Folder && entry->d_type == DT_UNKNOWN) {
            struct stat own { };
            link = ::fstatat(folder.fd(), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
        }
        contents.entries.push_back({ entry->d_name, type, false, true, type == EntryType::Folder && link });
    }
    if (folder.error() != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, folder.error());
    return contents;
}

std::string NativeFolderPath(std::string_view path)
{
    return ToNativePath(path);
}

std::string NativeEntryPath(const std::string &nativeFolder, std::string_view name)
{
    std::string path = nativeFolder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path.append(name);
}

} // namespace tessarin
