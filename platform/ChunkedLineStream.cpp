#include "ChunkedLineStream.h"

#include "PlatformTuning.h"

#include <cstring>

namespace tessarin {

namespace {
constexpr std::size_t kChunk = PlatformTuning::kLineChunkBytes;
}

ChunkedLineStream::ChunkedLineStream(std::string pathForErrors)
    : m_path(std::move(pathForErrors))
    , m_buffer(std::make_unique_for_overwrite<char[]>(kChunk))
{
}

bool ChunkedLineStream::fill()
{
    if (m_eof)
        return false;
    const std::size_t n = ReadChunk(m_buffer.get(), kChunk);
    m_pos = 0;
    m_end = n;
    m_lfKnown = false;
    m_eof = n == 0;
    return n > 0;
}

bool ChunkedLineStream::ReadLine(std::string &line)
{
    // The usual line: whole in the buffer, ended by LF or by CR LF.
    if (m_pos < m_end && !m_skipLf) {
        const char *begin = m_buffer.get() + m_pos;
        if (!m_lfKnown || m_lf < m_pos) {
            const void *lf = std::memchr(begin, '\n', m_end - m_pos);
            m_lf = lf ? std::size_t(static_cast<const char *>(lf) - m_buffer.get()) : m_end;
            m_lfKnown = true;
        }
        const std::size_t length = m_lf - m_pos;
        if (m_lf < m_end && length <= kMaxLineBytes) {
            const void *cr = length > 0 ? std::memchr(begin, '\r', length) : nullptr;
            if (cr == nullptr || cr == begin + length - 1) {
                line.assign(begin, cr == nullptr ? length : length - 1);
                m_pos = m_lf + 1;
                return true;
            }
        }
    }
    return readAnyLine(line);
}

bool ChunkedLineStream::readAnyLine(std::string &line)
{
    line.clear();
    bool any = false; // a line exists once any byte or a line end is seen
    for (;;) {
        if (m_pos == m_end && !fill())
            return any;
        if (m_skipLf) {
            m_skipLf = false;
            if (m_buffer[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        const char *begin = m_buffer.get() + m_pos;
        const std::size_t left = m_end - m_pos;
        // The next LF is remembered, so a file of CR line ends is not
        // searched to the buffer's end once per line.
        if (!m_lfKnown || m_lf < m_pos) {
            const void *lf = std::memchr(begin, '\n', left);
            m_lf = lf ? std::size_t(static_cast<const char *>(lf) - m_buffer.get()) : m_end;
            m_lfKnown = true;
        }
        const char *stop = m_lf < m_end ? m_buffer.get() + m_lf : nullptr;
        const void *cr = std::memchr(begin, '\r', m_lf - m_pos);
        if (cr != nullptr)
            stop = static_cast<const char *>(cr);
        if (stop == nullptr) {
            line.append(begin, left);
            m_pos = m_end;
            any = true;
            if (line.size() > kMaxLineBytes) {
                line.resize(kMaxLineBytes);
                throw LineTooLongError(m_path + ": a line longer than 1 MiB");
            }
            continue;
        }
        line.append(begin, static_cast<std::size_t>(stop - begin));
        m_pos += static_cast<std::size_t>(stop - begin) + 1;
        if (line.size() > kMaxLineBytes) {
            line.resize(kMaxLineBytes);
            throw LineTooLongError(m_path + ": a line longer than 1 MiB");
        }
        // A CR LF in the buffer is taken whole; a CR at its end leaves the
        // LF that may follow for the next read.
        if (*stop == '\r') {
            if (m_pos < m_end && m_buffer[m_pos] == '\n')
                ++m_pos;
            else
                m_skipLf = true;
        }
        return true;
    }
}

bool ChunkedLineStream::LineBuffered() const
{
    std::size_t at = m_pos;
    if (m_skipLf && at < m_end && m_buffer[at] == '\n')
        ++at;
    if (at >= m_end)
        return false;
    const char *begin = m_buffer.get() + at;
    // The next LF is remembered as ReadLine remembers it, so asking before
    // every line searches the buffer once.
    if (!m_lfKnown || m_lf < at) {
        const void *lf = std::memchr(begin, '\n', m_end - at);
        m_lf = lf ? std::size_t(static_cast<const char *>(lf) - m_buffer.get()) : m_end;
        m_lfKnown = true;
    }
    // A CR ends a line at once, even the buffer's last byte: ReadLine then
    // leaves the LF that may follow for the next line.
    return m_lf < m_end || std::memchr(begin, '\r', m_end - at) != nullptr;
}

} // namespace tessarin
