#pragma once

#include <functional>
#include <thread>

namespace tessarin {

// Starts a thread for work beside the run's own (listing or reading ahead)
// that takes none of the signals meant for the run, so Ctrl-C or SIGTERM
// reaches the thread that reads, checks and writes, and ends its waits.
std::thread StartQuietThread(std::function<void()> work);

} // namespace tessarin
