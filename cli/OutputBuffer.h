#pragma once

#include "OutputChannel.h"

#include <functional>
#include <string>
#include <string_view>

namespace tessarin {

// Buffered output to a channel, written in large blocks rather than per
// line. A hook runs before every block reaches the channel, so a
// progress line on the same terminal can be erased first. After a failed
// write the rest is dropped and the error kept for the end of the run.
class OutputBuffer
{
public:
    explicit OutputBuffer(OutputChannel &channel, std::size_t capacity = std::size_t{64} * 1024);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer &) = delete;
    OutputBuffer &operator=(const OutputBuffer &) = delete;

    void Write(std::string_view bytes)
    {
        if (m_buffer.size() + bytes.size() > m_capacity)
            spill(bytes);
        else
            m_buffer.append(bytes);
    }
    void Put(char c) { Write(std::string_view(&c, 1)); }

    // Writes out what is buffered; true when every write so far succeeded.
    bool Flush();
    // Why the first failed write failed.
    std::string ErrorText() const { return m_channel.ErrorText(); }

    void SetBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

private:
    void spill(std::string_view bytes);
    void writeOut(std::string_view bytes);

    OutputChannel &m_channel;
    std::size_t m_capacity;
    std::string m_buffer;
    bool m_failed = false;
    std::function<void()> m_beforeWrite;
};

} // namespace tessarin
