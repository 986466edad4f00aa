#include "QuietThread.h"

namespace tessarin {

// The standard library has no signal mask: the thread is an ordinary one.
std::thread StartQuietThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

} // namespace tessarin
