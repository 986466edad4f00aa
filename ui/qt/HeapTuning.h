#pragma once

namespace tessarin {

// Keeps memory the C library's allocator has been given back for the next
// allocation instead of returning it to the system at once. A check frees
// each folder's listing as it leaves the folder and the next one is built
// straight after, on the reader's and the listing threads' heaps alike, and
// the window runs check after check; handing the pages back and faulting
// them in again cost the window about 3% of a run over big folders. The
// peak is unchanged: only memory already used is kept. Call once at start.
void KeepFreedMemoryForReuse();

} // namespace tessarin
