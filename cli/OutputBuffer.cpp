#include "OutputBuffer.h"

#include <cerrno>
#include <unistd.h>

namespace tessarin {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : m_fd(fd)
    , m_capacity(capacity)
{
    m_buffer.reserve(capacity);
}

OutputBuffer::~OutputBuffer()
{
    Flush();
}

void OutputBuffer::spill(std::string_view bytes)
{
    Flush();
    if (bytes.size() >= m_capacity)
        writeOut(bytes);
    else
        m_buffer.append(bytes);
}

bool OutputBuffer::Flush()
{
    if (!m_buffer.empty()) {
        writeOut(m_buffer);
        m_buffer.clear();
    }
    return m_error == 0;
}

void OutputBuffer::writeOut(std::string_view bytes)
{
    if (m_error != 0 || bytes.empty())
        return;
    if (m_beforeWrite)
        m_beforeWrite();
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace tessarin
