#pragma once

#include "OutputChannel.h"

#include <string>

namespace tessarin::test {

// An output channel in memory: a regular file, whose bytes can be written
// over (as a JUnit report's counts are), or, told so, a terminal of some
// width that acts on escapes (as a progress line is drawn on).
class MemoryChannel final : public OutputChannel {
public:
    MemoryChannel() = default;
    explicit MemoryChannel(int terminalColumns)
        : m_columns(terminalColumns)
    {
    }

    bool Write(std::string_view bytes) override
    {
        written.append(bytes);
        return true;
    }
    bool IsTerminal() const noexcept override { return m_columns > 0; }
    bool TakesEscapes() const noexcept override { return m_columns > 0; }
    int Columns() const override { return m_columns > 0 ? m_columns : 80; }
    std::string ErrorText() const override { return {}; }
    void SetEncoding(TextEncoding) override { }
    std::int64_t Offset() const override { return IsTerminal() ? -1 : static_cast<std::int64_t>(written.size()); }
    bool WriteAt(std::int64_t offset, std::string_view bytes) override
    {
        if (IsTerminal() || offset < 0 || static_cast<std::size_t>(offset) + bytes.size() > written.size())
            return false;
        written.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
        return true;
    }

    std::string written;

private:
    int m_columns = 0; // 0: a regular file
};

} // namespace tessarin::test
