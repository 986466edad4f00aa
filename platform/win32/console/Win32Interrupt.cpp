#include "Interrupt.h"
#include "Translate.h"
#include "WindowsApi.h"

#include <atomic>

namespace tessarin {

namespace {

std::atomic<bool> g_interrupted { false };
HANDLE g_mainThread = nullptr;
bool g_installed = false;
std::atomic<DWORD> g_heldEvent { 0 }; // + 1: 0 while none came during a hold

// Runs on a thread of its own that the console starts for each event.
BOOL WINAPI onControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    if (g_interrupted.exchange(true))
        return FALSE; // the second one: the default handler ends the program
    // A read waiting on a quiet pipe returns at once, failed; the reader then
    // sees the flag.
    if (g_mainThread != nullptr)
        ::CancelSynchronousIo(g_mainThread);
    return TRUE;
}

// Before onControl, while the ending events are held off.
BOOL WINAPI onHeld(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    g_heldEvent.store(event + 1);
    return TRUE;
}

} // namespace

void InstallInterruptHandler()
{
    if (g_mainThread == nullptr)
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &g_mainThread, 0, FALSE,
            DUPLICATE_SAME_ACCESS);
    // A parent that ignores Ctrl-C passes that on; the run still answers it,
    // as a SIGINT handler would.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    ::SetConsoleCtrlHandler(onControl, TRUE);
    g_installed = true;
}

void HoldEndingSignals()
{
    g_heldEvent.store(0);
    ::SetConsoleCtrlHandler(onHeld, TRUE);
}

void ReleaseEndingSignals()
{
    ::SetConsoleCtrlHandler(onHeld, FALSE);
    const DWORD held = g_heldEvent.exchange(0);
    if (held == 0)
        return;
    // What the event would have done had it come now: recorded, or the end
    // the console's own handler gives.
    if (!g_installed || !onControl(held - 1))
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

bool InterruptRequested() noexcept
{
    return g_interrupted.load();
}

int InterruptSignal() noexcept
{
    // Ctrl-C and Ctrl-Break end a run as SIGINT does on POSIX: status 130.
    constexpr int kSigint = 2;
    return g_interrupted.load() ? kSigint : 0;
}

const char *InterruptDescription() noexcept
{
    return TextToTranslate("interrupted");
}

} // namespace tessarin
