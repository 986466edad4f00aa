#include "DirectoryStream.h"

#include "EntryType.h"
#include "PlatformTuning.h"
#include "ReachedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin::posix {

#ifdef __linux__

namespace {

constexpr long kBufferBytes = PlatformTuning::kListingBufferBytes;

// One buffer kept a thread: folders are read one after another, and a fresh
// block for each would go back and forth to the heap's top, its pages given
// back and touched anew.
thread_local std::unique_ptr<char[]> t_spareBuffer;

} // namespace

DirectoryStream::DirectoryStream(const std::string &nativePath)
{
    m_fd = OpenPath(nativePath, O_RDONLY | O_DIRECTORY);
    if (m_fd < 0)
        m_error = errno;
}

DirectoryStream::~DirectoryStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_buffer && !t_spareBuffer)
        t_spareBuffer = std::move(m_buffer);
}

const dirent *DirectoryStream::Next()
{
    if (m_fd < 0)
        return nullptr;
    for (;;) {
        if (m_at >= m_filled) {
            if (m_ended)
                return nullptr;
            // new[] aligns for any fundamental type, a dirent's too; on 64-bit
            // Linux a dirent is laid out as the kernel's dirent64.
            static_assert(sizeof(dirent) == sizeof(dirent64) && alignof(dirent) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
            if (!m_buffer)
                m_buffer
                    = t_spareBuffer ? std::move(t_spareBuffer) : std::make_unique_for_overwrite<char[]>(kBufferBytes);
            const ssize_t got = ::getdents64(m_fd, m_buffer.get(), kBufferBytes);
            if (got <= 0) {
                m_ended = true;
                m_error = got < 0 ? errno : 0;
                return nullptr;
            }
            m_filled = got;
            m_at = 0;
        }
        const auto *entry = reinterpret_cast<const dirent *>(m_buffer.get() + m_at);
        m_at += entry->d_reclen;
        if (!IsDotOrDotDot(entry->d_name))
            return entry;
    }
}

#else

DirectoryStream::DirectoryStream(const std::string &nativePath)
{
    m_fd = OpenPath(nativePath, O_RDONLY | O_DIRECTORY);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    m_dir = ::fdopendir(m_fd);
    if (m_dir == nullptr) {
        m_error = errno;
        ::close(m_fd);
        m_fd = -1;
    }
}

DirectoryStream::~DirectoryStream()
{
    if (m_dir != nullptr)
        ::closedir(m_dir); // closes m_fd too
}

const dirent *DirectoryStream::Next()
{
    if (m_dir == nullptr)
        return nullptr;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(m_dir);
        if (entry == nullptr) {
            m_error = errno;
            return nullptr;
        }
        if (!IsDotOrDotDot(entry->d_name))
            return entry;
    }
}

#endif

} // namespace tessarin::posix
