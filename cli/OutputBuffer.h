#pragma once

#include "OutputChannel.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessarin {

// Buffered output to a channel, written in large blocks rather than per
// line. A hook runs before every block reaches the channel, so a
// progress line on the same terminal can be erased first. After a failed
// write the rest is dropped and the error kept for the end of the run.
class OutputBuffer {
public:
    explicit OutputBuffer(OutputChannel &channel, std::size_t capacity = std::size_t { 64 } * 1024);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer &) = delete;
    OutputBuffer &operator=(const OutputBuffer &) = delete;

    void Write(std::string_view bytes)
    {
        if (bytes.size() > m_capacity - m_used)
            spill(bytes);
        else
            append(bytes);
    }
    void Put(char c)
    {
        if (m_used == m_capacity)
            Flush();
        m_buffer[m_used++] = c;
    }

    // head, the byte between, tail and a line end: a row asks once for room.
    void WriteLine(std::string_view head, char between, std::string_view tail)
    {
        const std::size_t bytes = head.size() + tail.size() + 2;
        if (bytes > m_capacity - m_used) {
            Write(head);
            Put(between);
            Write(tail);
            Put('\n');
            return;
        }
        char *at = m_buffer.get() + m_used;
        if (!head.empty())
            std::memcpy(at, head.data(), head.size());
        at[head.size()] = between;
        if (!tail.empty())
            std::memcpy(at + head.size() + 1, tail.data(), tail.size());
        at[bytes - 1] = '\n';
        m_used += bytes;
    }

    // Writes out what is buffered; true when every write so far succeeded.
    bool Flush();
    // Where the next byte written here lands in the channel, for bytes to be
    // written over later; -1 where the channel cannot (see OutputChannel::Offset).
    std::int64_t Offset();
    // Writes out what is buffered, then bytes over those at offset. A
    // failure counts as a failed write.
    bool WriteAt(std::int64_t offset, std::string_view bytes);
    // Why the first failed write failed.
    std::string ErrorText() const { return m_channel.ErrorText(); }

    void SetBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

private:
    void spill(std::string_view bytes);
    void append(std::string_view bytes)
    {
        std::memcpy(m_buffer.get() + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }
    void writeOut(std::string_view bytes);

    OutputChannel &m_channel;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer; // m_used bytes of it written, not yet out
    std::size_t m_used = 0;
    bool m_failed = false;
    std::function<void()> m_beforeWrite;
};

} // namespace tessarin
