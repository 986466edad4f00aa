/*
 * Gathers bytes in one fixed block and hands them to the channel in order, until a first failure
 * sets m_failed for good and later bytes are dropped.
 */
#include "OutputBuffer.h"

namespace tessarin {

OutputBuffer::OutputBuffer(OutputChannel &channel, std::size_t capacity)
    : m_channel(channel)
    , m_capacity(capacity > 0 ? capacity : 1)
    , m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity))
{
}

OutputBuffer::~OutputBuffer()
{
    Flush();
}

void OutputBuffer::spill(std::string_view bytes)
{
    // Older bytes go out first to keep the order. With a capacity of 100 and 60 used, 50 more
    // flush the 60 and are buffered; 100 or more skip the buffer.
    Flush();
    if (bytes.size() >= m_capacity)
        writeOut(bytes);
    else
        append(bytes);
}

bool OutputBuffer::Flush()
{
    if (m_used > 0) {
        writeOut(std::string_view(m_buffer.get(), m_used));
        m_used = 0;
    }
    return !m_failed;
}

std::int64_t OutputBuffer::Offset()
{
    // Asked with nothing buffered, the channel's answer is this one's.
    if (!Flush())
        return -1;
    return m_channel.Offset();
}

bool OutputBuffer::WriteAt(std::int64_t offset, std::string_view bytes)
{
    if (!Flush())
        return false;
    if (!m_channel.WriteAt(offset, bytes))
        m_failed = true;
    return !m_failed;
}

void OutputBuffer::writeOut(std::string_view bytes)
{
    if (m_failed || bytes.empty())
        return;
    if (m_beforeWrite)
        m_beforeWrite();
    m_failed = !m_channel.Write(bytes);
}

} // namespace tessarin
