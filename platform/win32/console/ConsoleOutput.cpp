#include "ConsoleOutput.h"

#include "WideText.h"
#include "Win32Error.h"
#include "Win32FileOutput.h"

#include <algorithm>

namespace tessarin::win32 {

namespace {

// Older consoles refuse single writes much over 64 KiB.
constexpr std::size_t kWideChunk = std::size_t { 16 } * 1024;

} // namespace

ConsoleOutput::ConsoleOutput(HANDLE console, DWORD mode)
    : m_console(console)
    , m_originalMode(mode)
{
    m_escapes = (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0
        || ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

ConsoleOutput::~ConsoleOutput()
{
    if (!m_pending.empty())
        Write({}); // an unfinished character is shown as one that does not decode
    ::SetConsoleMode(m_console, m_originalMode);
}

void ConsoleOutput::SetEncoding(TextEncoding encoding)
{
    m_codePage = encoding == TextEncoding::Utf8 ? CP_UTF8 : CP_ACP;
}

int ConsoleOutput::Columns() const
{
    CONSOLE_SCREEN_BUFFER_INFO info {};
    if (::GetConsoleScreenBufferInfo(m_console, &info) && info.srWindow.Right > info.srWindow.Left)
        return info.srWindow.Right - info.srWindow.Left + 1;
    return 80;
}

std::string ConsoleOutput::ErrorText() const
{
    return win32::SystemMessage(m_error);
}

bool ConsoleOutput::Write(std::string_view bytes)
{
    m_pending.append(bytes);
    // An empty write (and the end) takes what is pending, whole or not.
    std::size_t complete = bytes.empty() ? m_pending.size() : CompleteCharacters(m_pending, m_codePage);
    // Text in the code page may name a file by "<U+...>" for a character the
    // code page cannot spell; the console shows the character itself.
    const bool restore = m_codePage == CP_ACP;
    if (restore && !bytes.empty())
        complete = win32::CompleteEscapes(std::string_view(m_pending).substr(0, complete));
    if (complete == 0)
        return true;
    const int length = static_cast<int>(std::min<std::size_t>(complete, 0x7FFFFFFF));
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    const int n = ::MultiByteToWideChar(m_codePage, 0, m_pending.data(), length, wide.data(), length);
    m_pending.erase(0, static_cast<std::size_t>(length));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return writeWide(restore ? win32::ShowUnspellable(std::move(wide)) : wide);
}

bool ConsoleOutput::writeWide(std::wstring_view text)
{
    while (!text.empty()) {
        std::size_t chunk = std::min(text.size(), kWideChunk);
        if (chunk < text.size() && IS_HIGH_SURROGATE(text[chunk - 1]))
            --chunk; // a pair stays whole
        DWORD written = 0;
        if (!::WriteConsoleW(m_console, text.data(), static_cast<DWORD>(chunk), &written, nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_OPERATION_ABORTED) { // see Win32FileOutput::Write
                text.remove_prefix(written);
                continue;
            }
            m_error = error;
            return false;
        }
        text.remove_prefix(written > 0 && written <= chunk ? written : chunk);
    }
    return true;
}

std::size_t CompleteCharacters(std::string_view text, UINT codePage)
{
    if (codePage == CP_ACP)
        codePage = ::GetACP(); // which may be UTF-8 itself
    if (codePage == CP_UTF8) {
        // Back over at most three continuation bytes to the last lead byte.
        std::size_t start = text.size();
        for (int back = 0; back < 4 && start > 0; ++back) {
            const auto byte = static_cast<unsigned char>(text[start - 1]);
            --start;
            if ((byte & 0xC0) != 0x80) {
                const std::size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return text.size() - start < need ? start : text.size();
            }
        }
        return text.size();
    }
    CPINFO info {};
    if (!::GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
        return text.size();
    // In a double-byte code page a trail byte can look like a lead byte, so
    // the boundaries are found from the start.
    std::size_t i = 0;
    while (i < text.size()) {
        if (::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[i]))) {
            if (i + 1 >= text.size())
                return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return text.size();
}

} // namespace tessarin::win32
