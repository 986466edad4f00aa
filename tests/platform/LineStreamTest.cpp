// A manifest read from a pipe that stays open and quiet: an end asked for
// must end the wait, whether it came before the read began or during it.
#include "PosixLineStream.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace tessarin::test {
namespace {

using namespace std::chrono_literals;

std::atomic<bool> g_endAsked { false };

void onSignal(int)
{
    g_endAsked = true;
}

struct EndCase {
    const char *name;
    bool askedBeforeTheRead; // else a SIGTERM comes while the read waits
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuietPipeEnd : public testing::TestWithParam<EndCase> { };

TEST_P(QuietPipeEnd, EndsTheReadWithoutInput)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    struct sigaction action { };
    struct sigaction before { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGTERM, &action, &before), 0);
    g_endAsked = GetParam().askedBeforeTheRead;

    std::promise<pthread_t> reader;
    auto read = std::async(std::launch::async, [&] {
        reader.set_value(pthread_self());
        posix::PosixLineStream stream(
            fds[0], "pipe", [] { return g_endAsked.load(); }, nullptr, false);
        std::string line;
        return stream.ReadLine(line);
    });
    const pthread_t readerThread = reader.get_future().get();
    if (!GetParam().askedBeforeTheRead) {
        std::this_thread::sleep_for(50ms);
        ASSERT_EQ(pthread_kill(readerThread, SIGTERM), 0);
    }
    const bool ended = read.wait_for(5s) == std::future_status::ready;
    // A read left waiting is let go, so the test itself ends either way.
    ::close(fds[1]);
    EXPECT_TRUE(ended) << "the read still waits for input after the end was asked for";
    EXPECT_FALSE(read.get());
    ::sigaction(SIGTERM, &before, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, QuietPipeEnd,
    testing::Values(EndCase { "AskedBeforeTheRead", true }, EndCase { "SignalDuringTheWait", false }),
    [](const testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
