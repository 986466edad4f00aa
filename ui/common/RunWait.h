#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace tessarin {

// How the window's thread waits for a run on a thread of its own: it goes on
// reading the window's messages, takes no input, and hands the run's rows on
// to the grid when woken. Each toolkit has its own; BlockingRunWait needs none.
class RunWait {
public:
    virtual ~RunWait() = default;
    // On the run's thread: the window's thread is to call drain soon.
    virtual void Wake() = 0;
    // On the window's thread: calls drain at each Wake until it returns true.
    virtual void Wait(const std::function<bool()> &drain) = 0;
};

// A wait that reads no messages at all: for a caller with no window.
class BlockingRunWait final : public RunWait {
public:
    void Wake() override
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_woken = true;
        }
        m_wake.notify_one();
    }
    void Wait(const std::function<bool()> &drain) override
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_woken; });
                m_woken = false;
            }
            if (drain())
                return;
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
};

} // namespace tessarin
