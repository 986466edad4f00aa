#pragma once

#include "ContentRun.h"
#include "OutputBuffer.h"
#include "OutputChannel.h"
#include "RowSink.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace tessarin {

// A progress line on a terminal (checks done, errors so far, the current
// path), passing every row on to the real writer. Redrawn at most ten times
// a second, cut to the terminal's width and erased at the end. When the rows
// go to the same terminal, they are written out before each redraw, and the
// line is erased before any of them reaches the screen. While files'
// contents are read it counts their bytes too, with the rate and the time
// left: "120 checked, 0 errors, 1.2 of 4.0 GiB, 310 MiB/s, 9 s left: path".
class ProgressLine final : public RowSink {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval { 100 };
    // The rate is the bytes read over the last few seconds, so that a read
    // that stalls shows it within them; none is shown before a second of
    // reading, whose first instants say little of the rest.
    static constexpr std::chrono::seconds kRateWindow { 5 };
    static constexpr std::chrono::seconds kRateWarmUp { 1 };

    // terminal: where the line is drawn; sameTerminal: the output of the
    // rows, when it is a terminal too; now: the clock (tests give their own).
    ProgressLine(RowSink &inner, OutputChannel &terminal, OutputBuffer *sameTerminal,
        std::function<Clock::time_point()> now = nullptr);

    void Begin(const RunSource &source) override;
    void Row(bool ok, std::string_view status, std::string_view text, const FailureReason *reason,
        const RowSubject &subject) override;
    void Unlisted(std::string_view rowText, const RowSubject &subject, const std::vector<std::string> &names) override
    {
        m_inner.Unlisted(rowText, subject, names);
    }
    void End(const RunEnd &end) override;

    // The bytes of files' contents read so far, and those the run expects to
    // read, told by the run as often as it likes, between rows and while it
    // waits on a file, on the thread that tells the rows; redraws when due.
    // Never told (both zero), the line shows no bytes.
    void Content(std::uint64_t bytesRead, std::uint64_t bytesToRead);
    // Asked for those bytes whenever a row brings a redraw, so the counts
    // move with the rows as well as in the waits.
    void SetContentSource(std::function<ContentBytes()> source);

    // Takes the line off the screen, if it is shown.
    void Erase();

private:
    struct Sample {
        Clock::time_point at;
        std::uint64_t bytesRead = 0;
    };

    void drawIfDue();
    void draw();
    void appendContent(std::string &line) const;
    void takeContent(Clock::time_point now, std::uint64_t bytesRead, std::uint64_t bytesToRead);

    RowSink &m_inner;
    OutputChannel &m_terminal;
    OutputBuffer *m_sameTerminal;
    std::function<Clock::time_point()> m_now;
    Clock::time_point m_lastDraw;
    std::int64_t m_done = 0;
    std::int64_t m_errors = 0;
    std::string m_path; // the last row's text
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_bytesToRead = 0;
    std::deque<Sample> m_samples; // one an interval at most, over the rate's window
    std::function<ContentBytes()> m_contentSource;
    bool m_shown = false;
};

} // namespace tessarin
