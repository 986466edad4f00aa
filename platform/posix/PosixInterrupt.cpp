#include "Interrupt.h"

#include <csignal>

namespace tessarin {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}

} // namespace

// No SA_RESTART: a read waiting on a pipe returns with EINTR, so the reader
// can ask the flag at once.
void InstallInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested() noexcept
{
    return g_interrupted != 0;
}

} // namespace tessarin
