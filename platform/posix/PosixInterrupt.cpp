#include "Interrupt.h"
#include "posix/EndingSignals.h"

#include <csignal>

namespace tessarin {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;

void onInterrupt(int signal)
{
    g_signal = signal;
    // Whichever signal comes next, it ends the program at once.
    for (const int ending : kEndingSignals)
        std::signal(ending, SIG_DFL);
}

} // namespace

sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int ending : kEndingSignals)
        sigaddset(&set, ending);
    return set;
}

void InstallInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int ending : kEndingSignals)
        sigaddset(&action.sa_mask, ending);
    // No SA_RESTART: a read waiting on a quiet pipe must return with EINTR.
    action.sa_flags = 0;
    for (const int ending : kEndingSignals)
        ::sigaction(ending, &action, nullptr);
}

bool InterruptRequested() noexcept
{
    return g_signal != 0;
}

int InterruptSignal() noexcept
{
    return g_signal;
}

const char *InterruptDescription() noexcept
{
    switch (g_signal) {
    case SIGTERM:
        return "interrupted by SIGTERM";
    case SIGHUP:
        return "interrupted by SIGHUP";
    default:
        return "interrupted";
    }
}

} // namespace tessarin
