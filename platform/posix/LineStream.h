#pragma once

#include "ChunkedLineStream.h"

#include <functional>
#include <string>

namespace tessarin {

// Reads lines from a file descriptor it owns.
class LineStream final : public ChunkedLineStream
{
public:
    // interrupted, when given, is asked when a read is interrupted by a signal:
    // true ends the stream there.
    LineStream(int fd, std::string pathForErrors, std::function<bool()> interrupted = {});
    ~LineStream() override;
    LineStream(const LineStream &) = delete;
    LineStream &operator=(const LineStream &) = delete;

private:
    std::size_t ReadChunk(char *buffer, std::size_t size) override;

    int m_fd;
    std::function<bool()> m_interrupted;
};

} // namespace tessarin
