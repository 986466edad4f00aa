#include "HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessarin {

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // glibc gives a heap's free top back above 128 KiB by default (and, for
    // the threads' heaps, on every free that leaves that much).
    constexpr int kKeptBytes = 8 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

} // namespace tessarin
