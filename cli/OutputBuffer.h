#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tessarin {

// Buffered output to a file descriptor, written in large blocks rather than
// per line. A hook runs before every block reaches the descriptor, so a
// progress line on the same terminal can be erased first. After a failed
// write the rest is dropped and the error kept for the end of the run.
class OutputBuffer
{
public:
    explicit OutputBuffer(int fd, std::size_t capacity = std::size_t{64} * 1024);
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
    // The errno of the first failed write, 0 if none.
    int Error() const noexcept { return m_error; }

    void SetBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

private:
    void spill(std::string_view bytes);
    void writeOut(std::string_view bytes);

    int m_fd;
    std::size_t m_capacity;
    std::string m_buffer;
    int m_error = 0;
    std::function<void()> m_beforeWrite;
};

} // namespace tessarin
