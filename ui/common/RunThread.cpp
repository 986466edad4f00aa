/*
 * Hands jobs to one lasting thread, with a single mutex and condition variable serving both
 * directions. Start sets m_running to wake serve, and serve clears it to release Join.
 */
#include "RunThread.h"

#include "QuietThread.h"

namespace tessarin {

RunThread::~RunThread()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void RunThread::Start(std::function<void()> job)
{
    if (!m_thread.joinable())
        m_thread = StartQuietThread([this] { serve(); });
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_job = std::move(job);
        m_running = true;
    }
    m_changed.notify_all();
}

void RunThread::Join()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_running; });
}

void RunThread::serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_running; });
        // Tested ahead of the stop flag, so a job already handed over still runs before the
        // destructor's join returns.
        if (m_running) {
            std::function<void()> job = std::move(m_job);
            lock.unlock();
            job();
            // Frees the job's captures before Join can return.
            job = nullptr;
            lock.lock();
            m_running = false;
            m_changed.notify_all();
        } else {
            return;
        }
    }
}

} // namespace tessarin
