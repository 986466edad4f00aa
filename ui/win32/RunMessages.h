#pragma once

#include "RunWait.h"
#include "Win32Api.h"

namespace tessarin::win32 {

// The window thread's wait for a run on a thread of its own: it answers the
// system and other programs (painting, WM_NULL, timers, sent messages), so
// that the window is never taken for hung, and drops the keyboard and mouse
// input meant for this thread, which a run blocks as it always has. The run's
// rows come in through a message to a message-only window of its own, which
// whatever loop is running delivers.
class RunMessages final : public RunWait {
public:
    RunMessages();
    ~RunMessages() override;
    RunMessages(const RunMessages &) = delete;
    RunMessages &operator=(const RunMessages &) = delete;

    void Wake() override;
    void Wait(const std::function<bool()> &drain) override;

    // The keyboard and mouse messages the wait drops.
    static bool IsInput(UINT message) noexcept;

private:
    static LRESULT CALLBACK relayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_relay = nullptr;
    const std::function<bool()> *m_drain = nullptr;
    bool m_done = false;
};

} // namespace tessarin::win32
