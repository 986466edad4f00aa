#pragma once

#include "DirectoryStream.h"
#include "FolderHandle.h"
#include "FolderReader.h"
#include "ListingCache.h"
#include "ListingSource.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin::posix {

// The listing cache's reader on POSIX systems: a folder's one pass
// (ReadFolder), its size from one stat call, whether its file system finds
// names by their exact bytes, and the folder held open for probes.
class PosixFolderReader final : public FolderReader {
public:
    // source, when given, stands in for what the file system reports.
    explicit PosixFolderReader(ListingSource *source = nullptr);

    // The native folder text with repeated separators made one and a
    // trailing one dropped, which changes nothing in how the kernel resolves
    // it. ".", ".." and links are left for the kernel.
    std::string KeyOf(std::string_view folder) const override;
    FolderRead ReadForProbes(const std::string &folder, std::size_t maxNames, std::uint64_t &calls) override;
    std::int64_t FolderBytes(const std::string &folder, std::uint64_t &calls) override;
    bool NamesAreExact(const std::string &folder) override;
    bool HoldOpen(const std::string &folder, std::uint64_t &calls) override;
    void LetGo() noexcept override { m_held.Close(); }

    // The folder HoldOpen opened.
    const FolderHandle &Held() const noexcept { return m_held; }
    ListingSource &Source() noexcept { return *m_source; }

    // Counts a folder with one listing, as ListDirectory does, and within a
    // run keeps the listing in cache for the probes that follow. A listing
    // made ahead is taken when it is young enough to answer, as any listing
    // must be. opened, when given, is the folder opened already for this
    // count; ahead, a listing made ahead that TakeAhead answered with.
    EntryCounts CountFolder(ListingCache &cache, const std::string &nativePath,
        std::unique_ptr<DirectoryStream> opened = nullptr, std::optional<ListingsAhead::Done> ahead = std::nullopt);

private:
    ListingSource m_defaultSource;
    ListingSource *m_source;
    FolderHandle m_held;
};

} // namespace tessarin::posix
