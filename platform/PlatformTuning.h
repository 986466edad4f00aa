#pragma once

// The platform services' read-ahead tuning: figures that change how fast a
// run goes, never what it finds (docs/performance.md, "Listing ahead", tells
// how they were measured). The listing cache's own figures are its policy's
// (ListingPolicy.h) and its listing ahead's.
namespace tessarin::PlatformTuning {

// Threads listing ahead unless the machine has fewer cores to spare: with a
// warm cache two keep up with the checking thread, and more change nothing.
inline constexpr unsigned kListAheadThreads = 8;
// And once the listings wait for the disk, not for a core: cold, sixteen
// listings in flight kept ahead of the checks where eight did not, and
// twenty-four were no faster for more memory.
inline constexpr unsigned kDiskThreads = 16;
// The most threads TESSARIN_LIST_AHEAD may ask for when measuring: far past
// where more threads stopped helping, so a mistyped number costs no more.
inline constexpr long kMostListAheadThreads = 64;

} // namespace tessarin::PlatformTuning
