#pragma once

#include <string>
#include <sys/stat.h>

namespace tessarin::posix {

// A folder held open (O_PATH: nothing is read, no permission on the folder
// itself is needed) so that the probes into it resolve only their own name,
// where a stat through the whole path walks every component again. A lookup
// from it meets the folder's own permission checks and gives the same errors
// as one through the path, for as long as the path names the same folder; so
// its holder keeps it no longer than a listing may answer.
class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle() { Close(); }
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    // Opens the folder, links followed, any path length; false, holding
    // nothing, when the path names no folder that can be reached.
    bool Open(const std::string &nativeFolder);
    void Close() noexcept;
    bool IsOpen() const noexcept { return m_fd >= 0; }

    // stat of a name in the folder, links followed: 0 or the errno. The name
    // is one component, neither "." nor "..", at most NAME_MAX bytes.
    int StatName(const std::string &name, struct stat &st) const;

private:
    int m_fd = -1;
};

} // namespace tessarin::posix
