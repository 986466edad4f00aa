// A file put in place whole: mkstemp beside the target, fsync, rename.
#include "NativePath.h"
#include "WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarin {

namespace {

class PosixWholeFile final : public WholeFile {
public:
    PosixWholeFile(int fd, std::string temporary, std::string target)
        : m_fd(fd)
        , m_temporary(std::move(temporary))
        , m_target(std::move(target))
    {
    }

    ~PosixWholeFile() override { drop(); }
    PosixWholeFile(const PosixWholeFile &) = delete;
    PosixWholeFile &operator=(const PosixWholeFile &) = delete;

    bool Write(std::string_view bytes) override
    {
        while (!bytes.empty() && m_fd >= 0) {
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail();
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return m_fd >= 0;
    }

    bool Commit() override
    {
        if (m_fd < 0)
            return false;
        // On the disk before it takes the target's name, so that a crash
        // leaves the old file or the new one, never an empty one.
        if (::fsync(m_fd) != 0)
            return fail();
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            m_error = errno;
            ::unlink(m_temporary.c_str());
            m_temporary.clear();
            return false;
        }
        m_temporary.clear();
        // The rename itself, on the disk.
        const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }

    std::string ErrorText() const override { return std::strerror(m_error); }

    static std::string folderOf(const std::string &path)
    {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : path.substr(0, slash);
    }

private:
    bool fail()
    {
        m_error = errno != 0 ? errno : EIO;
        drop();
        return false;
    }

    void drop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_temporary.empty())
            ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }

    int m_fd;
    std::string m_temporary; // empty once renamed or removed
    std::string m_target;
    int m_error = 0;
};

} // namespace

std::unique_ptr<WholeFile> CreateWholeFile(const std::string &path, std::string &error)
{
    const std::string target = ToNativePath(path);
    struct stat existing { };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = std::strerror(EISDIR);
        return nullptr;
    }
    // A hidden name in the target's folder, so the rename stays on one file system.
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // The mode a shell's redirection gives: the old file's, or 0666 less the umask.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    return std::make_unique<PosixWholeFile>(fd, std::move(temporary), target);
}

} // namespace tessarin
