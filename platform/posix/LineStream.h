#pragma once

#include "FileSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace tessarin {

// Reads lines from a file descriptor it owns, in fixed-size chunks, so a
// manifest of any length costs the same memory. Lines end at CR LF, LF or CR.
class LineStream final : public TextStream
{
public:
    // interrupted, when given, is asked when a read is interrupted by a signal:
    // true ends the stream there. beforeWait, when given, is called before a
    // read that has to wait for its input (a pipe whose writer is behind).
    LineStream(int fd, std::string pathForErrors, std::function<bool()> interrupted = {},
        std::function<void()> beforeWait = {});
    ~LineStream() override;
    LineStream(const LineStream &) = delete;
    LineStream &operator=(const LineStream &) = delete;

    bool ReadLine(std::string &line) override;
    bool LineBuffered() const override;

private:
    bool fill();

    int m_fd;
    std::string m_path;
    std::function<bool()> m_interrupted;
    std::function<void()> m_beforeWait;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    // Offset of the next LF in the buffer, or m_end; found by LineBuffered too.
    mutable std::size_t m_lf = 0;
    mutable bool m_lfKnown = false;
    bool m_skipLf = false; // the last line ended in CR: a LF right after it belongs to it
};

} // namespace tessarin
