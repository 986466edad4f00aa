#include "OutputBuffer.h"

namespace tessarin {

OutputBuffer::OutputBuffer(OutputChannel &channel, std::size_t capacity)
    : m_channel(channel)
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
