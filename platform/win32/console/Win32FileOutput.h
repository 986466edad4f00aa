#pragma once

#include "OutputChannel.h"
#include "WindowsApi.h"

namespace tessarin::win32 {

// An output channel over a pipe or a file: the bytes go out as they are,
// through WriteFile rather than the C library, so no line end is rewritten.
class Win32FileOutput final : public OutputChannel {
public:
    explicit Win32FileOutput(HANDLE handle);

    bool Write(std::string_view bytes) override;
    bool IsTerminal() const noexcept override { return false; }
    bool TakesEscapes() const noexcept override { return false; }
    int Columns() const override { return 80; }
    std::string ErrorText() const override;
    void SetEncoding(TextEncoding) override { }
    std::int64_t Offset() const override;
    bool WriteAt(std::int64_t offset, std::string_view bytes) override;

private:
    HANDLE m_handle;
    DWORD m_error = 0;
};

} // namespace tessarin::win32
