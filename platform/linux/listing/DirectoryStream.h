#pragma once

#include <dirent.h>
#include <memory>
#include <string>

namespace tessarin::posix {

// An open folder, read entry by entry; the one place that opens and walks
// folders. "." and ".." are passed over.
class DirectoryStream {
public:
    // Opens the folder; when it cannot, isOpen() is false and error() says why.
    explicit DirectoryStream(const std::string &nativePath);
    ~DirectoryStream();
    DirectoryStream(const DirectoryStream &) = delete;
    DirectoryStream &operator=(const DirectoryStream &) = delete;

    bool isOpen() const noexcept { return m_fd >= 0; }
    // The folder's descriptor, for stat calls relative to it.
    int fd() const noexcept { return m_fd; }
    // The next entry, or nullptr at the end or on a failed read (error() tells).
    const dirent *Next();
    // errno of the failed open or read; 0 when none failed.
    int error() const noexcept { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
#ifdef __linux__
    // Entries straight from getdents64: fdopendir would cost a stat and two
    // fcntl calls more per folder, a sixth of listing a small one.
    std::unique_ptr<char[]> m_buffer;
    long m_filled = 0;
    long m_at = 0;
    bool m_ended = false;
#else
    DIR *m_dir = nullptr;
#endif
};

} // namespace tessarin::posix
