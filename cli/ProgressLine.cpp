#include "ProgressLine.h"

#include "TerminalText.h"

#include <string>

namespace tessarin {

namespace {
constexpr std::string_view kEraseLine = "\r\x1b[K";
}

ProgressLine::ProgressLine(RowSink &inner, OutputChannel &terminal, OutputBuffer *sameTerminal)
    : m_inner(inner)
    , m_terminal(terminal)
    , m_sameTerminal(sameTerminal)
    , m_lastDraw(std::chrono::steady_clock::now())
{
}

void ProgressLine::Begin(const RunSource &source)
{
    // The first line waits one interval too, so a short run shows none.
    m_lastDraw = std::chrono::steady_clock::now();
    m_inner.Begin(source);
}

void ProgressLine::Row(
    bool ok, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &subject)
{
    m_inner.Row(ok, status, text, reason, subject);
    ++m_done;
    if (!ok)
        ++m_errors;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastDraw >= kInterval) {
        m_lastDraw = now;
        draw(text);
    }
}

void ProgressLine::End(const RunEnd &end)
{
    Erase();
    m_inner.End(end);
}

void ProgressLine::Erase()
{
    if (!m_shown)
        return;
    m_shown = false;
    // A progress line is not worth failing the run for: errors are dropped.
    m_terminal.Write(kEraseLine);
}

void ProgressLine::draw(std::string_view path)
{
    // Rows first (the flush erases the old line), so the line stays below them.
    if (m_sameTerminal != nullptr)
        m_sameTerminal->Flush();
    std::string line
        = std::to_string(m_done) + " checked, " + std::to_string(m_errors) + (m_errors == 1 ? " error: " : " errors: ");
    line.append(path);
    // The last column stays free: writing into it wraps on some terminals.
    const int columns = m_terminal.Columns();
    const std::string shown = TerminalText(line, columns > 1 ? static_cast<std::size_t>(columns - 1) : 1);
    m_terminal.Write(std::string("\r").append(shown).append("\x1b[K"));
    m_shown = true;
}

} // namespace tessarin
