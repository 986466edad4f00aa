#pragma once

#include "OutputBuffer.h"
#include "OutputChannel.h"
#include "RowSink.h"

#include <chrono>
#include <cstdint>

namespace tessarin {

// A progress line on a terminal (checks done, errors so far, the current
// path), passing every row on to the real writer. Redrawn at most ten times
// a second, cut to the terminal's width and erased at the end. When the rows
// go to the same terminal, they are written out before each redraw, and the
// line is erased before any of them reaches the screen.
class ProgressLine final : public RowSink {
public:
    static constexpr std::chrono::milliseconds kInterval { 100 };

    // terminal: where the line is drawn; sameTerminal: the output of the
    // rows, when it is a terminal too.
    ProgressLine(RowSink &inner, OutputChannel &terminal, OutputBuffer *sameTerminal);

    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason,
        const RowSubject &subject) override;
    void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names) override
    {
        m_inner.Unlisted(rowText, subject, names);
    }
    void End(const RunEnd &end) override;

    // Takes the line off the screen, if it is shown.
    void Erase();

private:
    void draw(std::string_view path);

    RowSink &m_inner;
    OutputChannel &m_terminal;
    OutputBuffer *m_sameTerminal;
    std::chrono::steady_clock::time_point m_lastDraw;
    std::int64_t m_done = 0;
    std::int64_t m_errors = 0;
    bool m_shown = false;
};

} // namespace tessarin
