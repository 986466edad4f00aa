// How far the reader runs ahead of the checks: a bounded window, deeper only
// once the folders it names are listed later than the checks need them.
#include "LinesAhead.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tessarin::test {
namespace {

// Lines that never end and never wait, each one naming a folder.
class EndlessCounts final : public TextStream {
public:
    bool ReadLine(std::string &line) override
    {
        line = "count";
        return true;
    }
    bool NeverWaitsForInput() const override { return true; }
};

TEST(LinesAheadTest, TheWindowDeepensOnlyOnceTheListingsFallBehind)
{
    const struct {
        const char *name;
        bool behind; // what naming a folder answers
        int least, most; // lines read ahead while the checks stand still
    } cases[] = {
        { "ListingsKeepUp", false, 2048, 2048 },
        { "ListingsFallBehind", true, 2049, 8192 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EndlessCounts stream;
        std::atomic<int> asked { 0 };
        LinesAhead ahead(
            stream, [](ParsedLine &line) { line.count = true; },
            [&](const std::string &) {
                asked.fetch_add(1);
                return c.behind;
            });
        ASSERT_NE(ahead.Next(), nullptr);
        // Until the reader has stood still for a while: the window is full.
        for (int last = -1, still = 0, i = 0; still < 20 && i < 2000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const int now = asked.load();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        EXPECT_GE(asked.load(), c.least);
        EXPECT_LE(asked.load(), c.most);
    }
}

} // namespace
} // namespace tessarin::test
