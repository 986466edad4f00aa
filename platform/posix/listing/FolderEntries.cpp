#include "FolderEntries.h"

#include "DirectoryStream.h"
#include "FolderRead.h"
#include "NativePath.h"
#include "PlatformError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessarin {

FolderContents ListFolderEntries(const std::string &nativePath)
{
    posix::DirectoryStream folder(nativePath);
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
    // The pass a count makes, every name held and links to folders told.
    posix::ListingSource source;
    std::uint64_t statCalls = 0;
    const FolderRead read = posix::ReadFolder(folder, source, true, SIZE_MAX, statCalls, true);
    if (read.error != 0) {
        if (!read.failedEntry.empty())
            throw PlatformError(PlatformError::Kind::Unreadable, nativePath + "/" + read.failedEntry, read.error);
        throw PlatformError(PlatformError::Kind::Unreadable, nativePath, read.error);
    }
    const FolderListing &listing = *read.listing;
    contents.entries.reserve(listing.Size());
    for (std::size_t i = 0; i < listing.Size(); ++i) {
        // A stat that failed and still settled the type (a broken or looping link) is Other.
        const ListedType listed = listing.Type(i);
        const EntryType type = listed == ListedType::RegularFile ? EntryType::RegularFile
            : listed == ListedType::Folder                       ? EntryType::Folder
                                                                 : EntryType::Other;
        contents.entries.push_back({ std::string(listing.Name(i)), type, false, true, listing.Link(i) });
    }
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
