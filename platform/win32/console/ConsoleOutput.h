#pragma once

#include "OutputChannel.h"
#include "WindowsApi.h"

#include <string>

namespace tessarin::win32 {

// An output channel on a console: the bytes are decoded (ANSI code page or
// UTF-8) and written as characters through WriteConsoleW, so any character
// reads right whatever the console's own code page. Escape sequences are
// switched on where the console has them, and the console's mode is put back
// at the end.
class ConsoleOutput final : public OutputChannel {
public:
    ConsoleOutput(HANDLE console, DWORD mode);
    ~ConsoleOutput() override;
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

    bool Write(std::string_view bytes) override;
    bool IsTerminal() const noexcept override { return true; }
    bool TakesEscapes() const noexcept override { return m_escapes; }
    int Columns() const override;
    std::string ErrorText() const override;
    void SetEncoding(TextEncoding encoding) override;

private:
    bool writeWide(std::wstring_view text);

    HANDLE m_console;
    DWORD m_originalMode;
    bool m_escapes = false;
    UINT m_codePage = CP_ACP;
    std::string m_pending; // the start of a character the next write completes
    DWORD m_error = 0;
};

// How many bytes at the start of text end on a character boundary in the code
// page (CP_ACP, any code page, or CP_UTF8); the rest is an unfinished character.
std::size_t CompleteCharacters(std::string_view text, UINT codePage);

} // namespace tessarin::win32
