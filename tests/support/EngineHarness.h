#pragma once

#include "CheckEngine.h"
#include "HarnessServices.h"
#include "MemoryGrid.h"

#include <ostream>
#include <string>
#include <vector>

namespace tessarin::test {

// The search backends the engine tests run over, chosen per test process with
// --backend=one-probe (the default), --backend=listings (every probe answered
// from a listing), --backend=untyped-listings (as listings, on a file system
// that reports no entry types and may fold letter case; POSIX only) or
// --backend=read-ahead (as listings, counted folders listed ahead on
// threads; POSIX only).
enum class Backend { OneProbe, Listings, UntypedListings, ReadAhead };
Backend CurrentBackend();
// Threads the read-ahead backend lists on: more than one, so that listings
// finish out of order.
inline constexpr unsigned kReadAheadThreads = 3;
void PrintTo(Backend backend, std::ostream *out);
// Takes a --backend= argument out of argv; false on an unknown value.
bool TakeBackendArgument(int &argc, char **argv);

// One result row as the user reads it.
struct ShownRow {
    std::string status; // "OK" or "ERROR"
    std::string text;
    bool operator==(const ShownRow &) const = default;
};
std::ostream &operator<<(std::ostream &out, const ShownRow &row);

// The engine over the real file system, writing to a grid in memory. With a
// backend from listings the harness holds a run open for its whole life, so
// that checks called one by one are answered from listings too; each Run
// still begins and ends with nothing remembered.
struct EngineHarness {
    explicit EngineHarness(Backend backend = CurrentBackend());

    Backend backend;
    MemoryGrid grid;
    HarnessServices services;
    CheckEngine engine;
    RunMemoryScope open;

    // Rows 1.. of the grid, checking each status cell's colour on the way.
    std::vector<ShownRow> rows() const;
    // The reason of each of those rows in short (see ShortReason); "" for none.
    std::vector<std::string> reasons() const;
};

// A reason in one short line for tables: the kind word, then the entry found,
// expected/found for a count and the message in brackets, where present.
std::string ShortReason(const FailureReason &reason);

// Writes a manifest file from lines joined by the given line end.
std::string joinLines(const std::vector<std::string> &lines, const std::string &lineEnd = "\r\n");

} // namespace tessarin::test
