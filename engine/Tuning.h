#pragma once

#include <cstddef>

// The engine's tuning: figures that change how fast or how lean a reading is,
// never what it finds. docs/performance.md tells how they were measured.
namespace tessarin::Tuning {

// Of a line that ends the reading, the bytes kept to name it: enough for any
// real path, and a line of a megabyte is not copied into a row.
inline constexpr std::size_t kStopTextBytes = 4096;
// A line buffer longer than this is let go once its line is done, so one
// long line does not hold its memory for the rest of the reading.
inline constexpr std::size_t kKeptLineBytes = 4096;

// Lines the reader holds ahead of their checks without a thread of its own:
// some twenty folders of a hundred files, for the listings to be done first.
inline constexpr std::size_t kLinesAhead = 2048;

// Reading ahead on a thread of its own: lines handed over at once, so the
// threads meet once a batch, not once a line.
inline constexpr std::size_t kBatchLines = 128;
// A batch is handed over sooner when its lines hold this much.
inline constexpr std::size_t kBatchBytes = std::size_t { 256 } * 1024;
// What the batches waiting for the checks may hold, so long lines cost no more memory.
inline constexpr std::size_t kReadyBytes = std::size_t { 2 } * 1024 * 1024;
// Batches ahead of the checks at most (kLinesAhead lines): enough for the
// listing threads to be done before the checks reach the folders of a warm tree.
inline constexpr std::size_t kBatches = 16;
// And once the folders named ahead are listed later than the checks need them
// (8,192 lines, some eighty folders): cold, folders named this far ahead are
// listed side by side and done before the checks reach them; deeper still they
// were no sooner done, and from the start the window costs more memory first
// touched than the listings save.
inline constexpr std::size_t kDeepBatches = 64;

static_assert(kBatches * kBatchLines == kLinesAhead, "both ways of reading ahead hold one window");

} // namespace tessarin::Tuning
