#pragma once

#include <cstddef>
#include <cstdint>

// The platform services' tuning: figures that change how fast a run goes,
// never what it finds (docs/performance.md tells how they were measured).
// When the listing cache lists a folder is each system's policy
// (ListingPolicy::Measured, beside its folder reader); the freshness bound
// is a promise, not a figure to tune (ListingPolicy.h).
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

// A listing that took this much longer than its thread was on a core waited
// for the disk (a warm one of a hundred names takes some 50 us in all).
inline constexpr std::int64_t kDiskWaitNs = 150'000;
// Listings seen waiting, net of those that did not, before the listings are
// said to wait for the disk: a thread descheduled now and then on a busy
// machine does not make a warm tree cold. One that waited counts for four
// that did not: cold, the disk's read-ahead brings many folders in with
// the one read, and those listed from it wait for nothing, which at one for
// one kept the score about the mark all run.
inline constexpr unsigned kDiskScoreToGrow = 8;
inline constexpr unsigned kDiskScoreMax = 32;
inline constexpr unsigned kDiskWaitWeight = 4;
// Counts that waited for their listings before the listings are said to fall
// behind: a few at the start of any run are no reason.
inline constexpr unsigned kWaitsBehind = 64;
// Folders asked to be listed ahead and not yet taken, at most: more than the
// manifest window holds of folders of a hundred files, so each is asked;
// what their listings hold is bounded by their names.
inline constexpr std::size_t kMostFoldersAhead = 256;
// Folders told of probes to come and not yet probed, at most: as many as
// listings made ahead may wait, since the reader tells of folders no further
// ahead than it reads.
inline constexpr std::size_t kMostFoldersExpected = 256;

// One getdents64 call's buffer, as glibc's own readdir: a folder of a few
// hundred names in one call.
inline constexpr long kListingBufferBytes = 32768;
// The room a listing takes at once from the one before it on its thread, at
// most, so that a big folder does not make every small one after it take a
// big block.
inline constexpr std::size_t kMostNamesReserved = 2048;
inline constexpr std::size_t kMostNameBytesReserved = std::size_t { 32 } * 1024;

// A manifest or list is read in chunks of this size, whatever its length:
// the memory a reader holds, and the most lines a read brings at once.
inline constexpr std::size_t kLineChunkBytes = std::size_t { 64 } * 1024;

} // namespace tessarin::PlatformTuning
