// The progress line's counts of content bytes, fed as a run feeds them (the
// bytes read and to read, between rows and while a file is read), on a
// terminal in memory and by a clock the test moves: the rate and the time
// left at the start, on a steady read and on a stalled one, and the line
// without content exactly as it was. The line on a real terminal, and none
// anywhere else, is held by TerminalTest.cpp.
#include "ProgressLine.h"

#include "MemoryChannel.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::test {
namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;
const std::string kRow = "\\bin\\a.dll";

class NoRows final : public RowSink {
public:
    void Row(bool, std::string_view, std::string_view, const FailureReason *, const RowSubject &) override { }
    void End(const RunEnd &) override { }
};

// One thing the run tells the line, at a time since Begin: a row, or the
// content counts.
struct Tell {
    std::int64_t atMs;
    bool row; // else the counts below
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesToRead = 0;
};

// A row at 0 ms, then the counts every 100 ms from fromMs to toMs of a read
// going at bytesPerSecond from startBytes.
void reading(std::vector<Tell> &tells, std::int64_t fromMs, std::int64_t toMs, std::uint64_t bytesPerSecond,
    std::uint64_t toRead, std::uint64_t startBytes = 0)
{
    for (std::int64_t at = fromMs; at <= toMs; at += 100) {
        const auto elapsed = static_cast<std::uint64_t>(at - fromMs);
        tells.push_back({ at, false, startBytes + bytesPerSecond * elapsed / 1000, toRead });
    }
}

std::vector<Tell> steady(std::uint64_t bytesPerSecond, std::uint64_t toRead, std::int64_t untilMs)
{
    std::vector<Tell> tells { { 0, true } };
    reading(tells, 0, untilMs, bytesPerSecond, toRead);
    return tells;
}

struct FeedCase {
    const char *name;
    std::vector<Tell> tells;
    std::string lastDraw;
};

void PrintTo(const FeedCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<FeedCase> feedCases()
{
    std::vector<FeedCase> cases;
    {
        // Rows only, told zero counts as a run without content tells them.
        std::vector<Tell> tells;
        for (std::int64_t at = 50; at <= 1000; at += 50) {
            tells.push_back({ at, true });
            tells.push_back({ at, false, 0, 0 });
        }
        cases.push_back({ "NoContent", tells, "20 checked, 0 errors: " + kRow });
    }
    // Half a gigabyte in the first 150 ms (from the cache, say) is no rate to
    // foretell the rest by.
    cases.push_back({ "FirstInstant", { { 0, false, 0, 4 * GiB }, { 50, true }, { 150, false, 500 * MiB, 4 * GiB } },
        "1 checked, 0 errors, 0.5 of 4.0 GiB: " + kRow });
    cases.push_back({ "SteadyRead", steady(310 * MiB, 4 * GiB, 3000),
        "1 checked, 0 errors, 0.9 of 4.0 GiB, 310 MiB/s, 11 s left: " + kRow });
    cases.push_back({ "Minutes", steady(40 * MiB, 10 * GiB, 2000),
        "1 checked, 0 errors, 0.1 of 10.0 GiB, 40 MiB/s, 4 min 14 s left: " + kRow });
    {
        // Two seconds of reading, then six in which no byte comes: the line
        // goes on being drawn, with no rate left and no time guessed.
        std::vector<Tell> tells = steady(310 * MiB, 4 * GiB, 2000);
        reading(tells, 2100, 8000, 0, 4 * GiB, 620 * MiB);
        cases.push_back({ "Stalled", tells, "1 checked, 0 errors, 0.6 of 4.0 GiB, 0 B/s: " + kRow });
    }
    cases.push_back({ "Crawling", steady(1024, 4 * GiB, 2000),
        "1 checked, 0 errors, 0.0 of 4.0 GiB, 1.0 KiB/s, over 99 h left: " + kRow });
    // Digest lines without a size announce no bytes: no total, no time left.
    cases.push_back(
        { "NothingAnnounced", steady(150 * MiB, 0, 2000), "1 checked, 0 errors, 300 MiB read, 150 MiB/s: " + kRow });
    {
        std::vector<Tell> tells = steady(2 * GiB, 4 * GiB, 1900);
        tells.push_back({ 2000, false, 4 * GiB, 4 * GiB });
        cases.push_back({ "AllRead", tells, "1 checked, 0 errors, 4.0 of 4.0 GiB: " + kRow });
    }
    return cases;
}

// The texts drawn, each "\r TEXT ESC[K"; erasures left out.
std::vector<std::string> draws(const std::string &screen)
{
    std::vector<std::string> texts;
    const std::string erase = "\x1b[K";
    for (std::size_t at = 0; (at = screen.find('\r', at)) != std::string::npos;) {
        const std::size_t end = screen.find(erase, at);
        if (end == std::string::npos)
            break;
        if (end > at + 1)
            texts.push_back(screen.substr(at + 1, end - at - 1));
        at = end + erase.size();
    }
    return texts;
}

class ProgressFeed : public testing::TestWithParam<FeedCase> { };

TEST_P(ProgressFeed, CountsBytesWithASaneRateAndTimeLeft)
{
    const FeedCase &c = GetParam();
    NoRows rows;
    MemoryChannel terminal(200);
    const ProgressLine::Clock::time_point start {};
    ProgressLine::Clock::time_point now = start;
    ProgressLine line(rows, terminal, nullptr, [&now] { return now; });
    line.Begin({});
    for (const Tell &tell : c.tells) {
        now = start + std::chrono::milliseconds(tell.atMs);
        if (tell.row)
            line.Row(true, "OK", kRow, nullptr, RowSubject { RowSubject::Check::File, kRow, 0 });
        else
            line.Content(tell.bytesRead, tell.bytesToRead);
    }
    const std::vector<std::string> drawn = draws(terminal.written);
    ASSERT_FALSE(drawn.empty()) << terminal.written;
    EXPECT_EQ(drawn.back(), c.lastDraw);
    // At most ten a second, however often the run tells.
    EXPECT_LE(static_cast<std::int64_t>(drawn.size()), c.tells.back().atMs / 100);
    for (const std::string &text : drawn) {
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
    line.End({});
    EXPECT_EQ(terminal.written.substr(terminal.written.size() - 4), "\r\x1b[K");
}

INSTANTIATE_TEST_SUITE_P(Feeds, ProgressFeed, testing::ValuesIn(feedCases()),
    [](const testing::TestParamInfo<FeedCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
