#pragma once

#include "FileSystem.h"
#include "PosixMissReason.h"

#include <functional>

namespace tessarin {
class ListingCache;
}

namespace tessarin::posix {

class PosixFolderReader;

// The file-system service on POSIX systems. Reads only: every open is O_RDONLY.
// Given a listing cache, a folder's count lists it through the cache, so that
// the file probes of the same run can be answered from that one listing.
class PosixFileSystem final : public FileSystem {
public:
    // reader is the cache's, for the counts' listings.
    explicit PosixFileSystem(ListingCache *cache = nullptr, PosixFolderReader *reader = nullptr)
        : m_cache(cache)
        , m_reader(reader)
    {
    }

    // Asked when a wait on a pipe is interrupted by a signal: true ends the
    // wait, and the stream, as if the pipe had ended.
    void SetInterruptCheck(std::function<bool()> interrupted) { m_interrupted = std::move(interrupted); }

    std::unique_ptr<TextStream> OpenTextStream(const std::string &path) override;
    bool FolderExists(const std::string &path) override;
    std::unique_ptr<Folder> GetFolder(const std::string &path) override;
    std::string AbsolutePath(const std::string &path) const override;
    bool IsAbsolutePath(std::string_view path) const override;
    bool FolderExistsOrExplain(const std::string &path, FailureReason &why) override;
    std::unique_ptr<Folder> GetFolderOrExplain(const std::string &path, FailureReason &why) override;

private:
    ListingCache *m_cache;
    PosixFolderReader *m_reader;
    std::function<bool()> m_interrupted;
    CaseTwinOnWay m_twins; // for the folders missing below one missing folder
};

} // namespace tessarin::posix
