#pragma once

#include "ChunkedLineStream.h"

#include <functional>
#include <string>

namespace tessarin::posix {

// Reads lines from a file descriptor it owns.
class PosixLineStream final : public ChunkedLineStream {
public:
    // interrupted, when given, is asked when a read is interrupted by a signal:
    // true ends the stream there. beforeWait, when given, is called before a
    // read that has to wait for its input (a pipe whose writer is behind).
    // regularFile tells that no read ever waits for input.
    PosixLineStream(int fd, std::string pathForErrors, std::function<bool()> interrupted = {},
        std::function<void()> beforeWait = {}, bool regularFile = false);
    ~PosixLineStream() override;
    PosixLineStream(const PosixLineStream &) = delete;
    PosixLineStream &operator=(const PosixLineStream &) = delete;

    bool NeverWaitsForInput() const override { return m_regularFile; }

private:
    std::size_t ReadChunk(char *buffer, std::size_t size) override;
    // False when the run is to end before input comes.
    bool waitForInput();

    int m_fd;
    std::function<bool()> m_interrupted;
    std::function<void()> m_beforeWait;
    bool m_regularFile;
};

} // namespace tessarin::posix
