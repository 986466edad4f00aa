#include "QuietThread.h"

namespace tessarin {

// Console control events run on a thread of their own that the system
// starts, so no thread of ours can take them.
std::thread StartQuietThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

} // namespace tessarin
