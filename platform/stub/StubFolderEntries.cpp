/*
 * Refuses to list folders on the stub platform, yet still builds native paths.
 */
#include "FolderEntries.h"
#include "NativePath.h"
#include "PlatformError.h"
#include "StubServices.h"

namespace tessarin {

FolderContents ListFolderEntries(const std::string &nativePath)
{
    throw PlatformError(
        PlatformError::Kind::Unreadable, nativePath, stub::kNotAvailable, stub::NotAvailable("Listing a folder"));
}

std::string NativeFolderPath(std::string_view path)
{
    return ToNativePath(path);
}

std::string NativeEntryPath(const std::string &nativeFolder, std::string_view name)
{
    std::string path = nativeFolder;
    // A folder already ending in the separator gets no second one, and an empty folder gives the
    // bare name.
    if (!path.empty() && path.back() != NativeSeparator())
        path.push_back(NativeSeparator());
    return path.append(name);
}

} // namespace tessarin
