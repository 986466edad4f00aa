#include "ProgressLine.h"

#include "TerminalText.h"
#include "Translate.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace tessarin {

namespace {

constexpr std::string_view kEraseLine = "\r\x1b[K";
// Beyond this an estimate says only that it is long.
constexpr std::uint64_t kLongestEstimate = std::uint64_t(99) * 3600;

struct Scaled {
    double value;
    std::string_view unit;
};

// In the largest binary unit that leaves at least one of it.
Scaled scaled(double bytes)
{
    static constexpr std::array<std::string_view, 6> kUnits = { "B", "KiB", "MiB", "GiB", "TiB", "PiB" };
    std::size_t unit = 0;
    while (bytes >= 1024 && unit + 1 < kUnits.size()) {
        bytes /= 1024;
        ++unit;
    }
    return { bytes, kUnits[unit] };
}

// One decimal under ten of a unit ("1.2"), none above ("310") nor for bytes.
std::string number(double value, bool decimal)
{
    char text[32];
    std::snprintf(text, sizeof text, decimal ? "%.1f" : "%.0f", value);
    return text;
}

bool decimalFor(const Scaled &size)
{
    return size.unit != "B" && size.value < 9.95;
}

std::string bytesText(double bytes)
{
    const Scaled size = scaled(bytes);
    return number(size.value, decimalFor(size)) + ' ' + std::string(size.unit);
}

// "1.2 of 4.0 GiB", "0.1 of 10.0 GiB", "120 of 400 MiB": the bytes read in
// the unit of those to read, with a decimal while the whole has two digits.
std::string ofText(std::uint64_t read, std::uint64_t toRead)
{
    const Scaled total = scaled(static_cast<double>(toRead));
    const double unit = static_cast<double>(toRead) / total.value;
    const bool decimal = total.unit != "B" && total.value < 99.95;
    return FillText(Translate("{1} of {2} {3}"),
        { number(static_cast<double>(read) / unit, decimal), number(total.value, decimal), total.unit });
}

std::string timeText(std::uint64_t seconds)
{
    if (seconds > kLongestEstimate)
        return Translate("over 99 h");
    if (seconds < 60)
        return FillText(Translate("{1} s"), { std::to_string(seconds) });
    if (seconds < 600)
        return FillText(Translate("{1} min {2} s"), { std::to_string(seconds / 60), std::to_string(seconds % 60) });
    if (seconds < 3600)
        return FillText(Translate("{1} min"), { std::to_string(seconds / 60) });
    return FillText(
        Translate("{1} h {2} min"), { std::to_string(seconds / 3600), std::to_string(seconds % 3600 / 60) });
}

} // namespace

ProgressLine::ProgressLine(
    RowSink &inner, OutputChannel &terminal, OutputBuffer *sameTerminal, std::function<Clock::time_point()> now)
    : m_inner(inner)
    , m_terminal(terminal)
    , m_sameTerminal(sameTerminal)
    , m_now(now ? std::move(now) : [] { return Clock::now(); })
    , m_lastDraw(m_now())
{
}

void ProgressLine::Begin(const RunSource &source)
{
    // The first line waits one interval too, so a short run shows none.
    m_lastDraw = m_now();
    m_inner.Begin(source);
}

void ProgressLine::Row(
    bool ok, std::string_view status, std::string_view text, const FailureReason *reason, const RowSubject &subject)
{
    m_inner.Row(ok, status, text, reason, subject);
    ++m_done;
    if (!ok)
        ++m_errors;
    const auto now = m_now();
    const bool due = now - m_lastDraw >= kInterval;
    // Kept for a redraw between rows, which content counts bring: a copy
    // into kept room, a row's cheapest part.
    m_path.assign(text);
    if (due) {
        if (m_contentSource) {
            const ContentBytes bytes = m_contentSource();
            takeContent(now, bytes.read, bytes.toRead);
        }
        m_lastDraw = now;
        draw();
    }
}

void ProgressLine::SetContentSource(std::function<ContentBytes()> source)
{
    m_contentSource = std::move(source);
}

void ProgressLine::Content(std::uint64_t bytesRead, std::uint64_t bytesToRead)
{
    if (bytesRead == 0 && bytesToRead == 0 && m_samples.empty())
        return;
    const auto now = m_now();
    takeContent(now, bytesRead, bytesToRead);
    if (now - m_lastDraw >= kInterval) {
        m_lastDraw = now;
        draw();
    }
}

void ProgressLine::takeContent(Clock::time_point now, std::uint64_t bytesRead, std::uint64_t bytesToRead)
{
    if (bytesRead == 0 && bytesToRead == 0 && m_samples.empty())
        return;
    m_bytesRead = bytesRead;
    m_bytesToRead = bytesToRead;
    if (m_samples.empty() || now - m_samples.back().at >= kInterval)
        m_samples.push_back({ now, bytesRead });
    // One sample stays at or before the window's start, so the rate spans it all.
    while (m_samples.size() > 2 && m_samples[1].at <= now - kRateWindow)
        m_samples.pop_front();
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

void ProgressLine::appendContent(std::string &line) const
{
    const bool known = m_bytesToRead >= m_bytesRead && m_bytesToRead > 0;
    // A digest line without a size adds bytes that no total announced.
    line = FillText(Translate("{1}, {2}"),
        { line,
            known ? ofText(m_bytesRead, m_bytesToRead)
                  : FillText(Translate("{1} read"), { bytesText(static_cast<double>(m_bytesRead)) }) });
    if (known && m_bytesRead == m_bytesToRead)
        return;
    if (m_samples.size() < 2)
        return;
    const Sample &first = m_samples.front();
    const Sample &last = m_samples.back();
    // As of the last sample: rows drawn between the run's tells add none.
    const std::chrono::duration<double> span = last.at - first.at;
    if (span < kRateWarmUp || span.count() <= 0)
        return;
    const double bytes = last.bytesRead > first.bytesRead ? static_cast<double>(last.bytesRead - first.bytesRead) : 0;
    const double rate = bytes / span.count();
    line = FillText(Translate("{1}, {2}"), { line, bytesText(rate) + "/s" });
    if (!known || rate <= 0)
        return;
    const double left = std::ceil(static_cast<double>(m_bytesToRead - m_bytesRead) / rate);
    const auto seconds
        = left > static_cast<double>(kLongestEstimate) ? kLongestEstimate + 1 : static_cast<std::uint64_t>(left);
    line = FillText(Translate("{1}, {2}"), { line, FillText(Translate("{1} left"), { timeText(seconds) }) });
}

void ProgressLine::draw()
{
    // Rows first (the flush erases the old line), so the line stays below them.
    if (m_sameTerminal != nullptr)
        m_sameTerminal->Flush();
    std::string line = FillText(TranslatePlural("{1} checked, {2} error", "{1} checked, {2} errors", m_errors),
        { std::to_string(m_done), std::to_string(m_errors) });
    if (!m_samples.empty())
        appendContent(line);
    // Before the first row, content counts have no path to show.
    if (!m_path.empty() || m_samples.empty())
        line = FillText(Translate("{1}: {2}"), { line, m_path });
    // The last column stays free: writing into it wraps on some terminals.
    const int columns = m_terminal.Columns();
    const std::string shown = TerminalText(line, columns > 1 ? static_cast<std::size_t>(columns - 1) : 1);
    m_terminal.Write(std::string("\r").append(shown).append("\x1b[K"));
    m_shown = true;
}

} // namespace tessarin
