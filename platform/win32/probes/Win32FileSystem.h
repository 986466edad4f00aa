#pragma once

#include "FileSystem.h"

#include <functional>

namespace tessarin {
class ListingCache;
}

namespace tessarin::win32 {

// The file-system service on Windows, over the wide-character file API. Reads
// only: files are opened for reading, shared with every writer and deleter,
// so an installer holding a manifest is never locked out. Given a listing
// cache, a folder's count keeps its listing for the file probes of the same run.
class Win32FileSystem final : public FileSystem {
public:
    explicit Win32FileSystem(ListingCache *cache = nullptr)
        : m_cache(cache)
    {
    }

    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override;
    bool FolderExists(const std::string &path) override;
    std::unique_ptr<Folder> GetFolder(const std::string &path) override;
    bool FolderExistsOrExplain(const std::string &path, FailureReason &why) override;
    std::unique_ptr<Folder> GetFolderOrExplain(const std::string &path, FailureReason &why) override;
    std::string AbsolutePath(const std::string &path) const override;
    bool IsAbsolutePath(std::string_view path) const override;
    bool PathsIgnoreCase() const override { return true; }

private:
    ListingCache *m_cache;
};

} // namespace tessarin::win32
