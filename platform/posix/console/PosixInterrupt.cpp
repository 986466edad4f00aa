#include "EndingSignals.h"
#include "Interrupt.h"
#include "Translate.h"

#include <csignal>
#include <pthread.h>

namespace tessarin {

namespace {

constexpr int kEndingSignals[] = { SIGINT, SIGTERM, SIGHUP };

volatile std::sig_atomic_t g_signal = 0;
// The ending signals this process answers: not those it was started with
// ignored (nohup's SIGHUP, SIGINT in a background job of a shell without job
// control), which stay ignored, as in every Unix program.
sigset_t g_answered;
sigset_t g_beforeHold;

void onInterrupt(int signal)
{
    g_signal = signal;
    // Whichever signal comes next, it ends the program at once.
    for (const int ending : kEndingSignals) {
        if (sigismember(&g_answered, ending) == 1)
            std::signal(ending, SIG_DFL);
    }
}

bool ignoredAtStart(int signal)
{
    struct sigaction current { };
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

sigset_t posix::EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int ending : kEndingSignals)
        sigaddset(&set, ending);
    return set;
}

void InstallInterruptHandler()
{
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int ending : kEndingSignals)
        sigaddset(&action.sa_mask, ending);
    // No SA_RESTART: a read waiting on a quiet pipe must return with EINTR.
    action.sa_flags = 0;
    sigemptyset(&g_answered);
    for (const int ending : kEndingSignals) {
        if (ignoredAtStart(ending))
            continue;
        sigaddset(&g_answered, ending);
        ::sigaction(ending, &action, nullptr);
    }
}

void HoldEndingSignals()
{
    const sigset_t ending = posix::EndingSignals();
    pthread_sigmask(SIG_BLOCK, &ending, &g_beforeHold);
}

void ReleaseEndingSignals()
{
    pthread_sigmask(SIG_SETMASK, &g_beforeHold, nullptr);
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
        return TextToTranslate("interrupted by SIGTERM");
    case SIGHUP:
        return TextToTranslate("interrupted by SIGHUP");
    default:
        return TextToTranslate("interrupted");
    }
}

} // namespace tessarin
