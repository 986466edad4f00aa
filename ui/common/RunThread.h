#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tessarin {

// The thread a window's runs go on, one after another. It is kept between
// runs: a thread of its own for each would start every run with a cold
// stack and cold caches, which costs more than a big tree's grid.
class RunThread {
public:
    RunThread() = default;
    ~RunThread();
    RunThread(const RunThread &) = delete;
    RunThread &operator=(const RunThread &) = delete;

    // Starts the job on the thread (the thread itself at the first job) and
    // returns; one job at a time. Throws std::system_error when there is no
    // thread to be had.
    void Start(std::function<void()> job);
    // Returns once the job started last has ended.
    void Join();

private:
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job; // under m_mutex: the job to start, until it ends
    bool m_running = false; // under m_mutex
    bool m_stop = false; // under m_mutex
    std::thread m_thread;
};

} // namespace tessarin
