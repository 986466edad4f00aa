#pragma once

#include "OutputChannel.h"

namespace tessarin::posix {

// An output channel over a file descriptor. A terminal takes the bytes as
// they are, so the encoding changes nothing here.
class PosixFileOutput final : public OutputChannel {
public:
    explicit PosixFileOutput(int fd);

    bool Write(std::string_view bytes) override;
    bool IsTerminal() const noexcept override { return m_terminal; }
    bool TakesEscapes() const noexcept override { return m_terminal; }
    int Columns() const override;
    std::string ErrorText() const override;
    void SetEncoding(TextEncoding) override { }
    std::int64_t Offset() const override;
    bool WriteAt(std::int64_t offset, std::string_view bytes) override;

private:
    int m_fd;
    bool m_terminal;
    int m_error = 0;
};

} // namespace tessarin::posix
