#pragma once

#include "CheckEngine.h"
#include "MemoryGrid.h"
#include "posix/PosixDirectorySearch.h"
#include "posix/PosixFileSystem.h"

#include <ostream>
#include <string>
#include <vector>

namespace tessarin::test {

// One result row as the user reads it.
struct ShownRow
{
    std::string status; // "OK" or "ERROR"
    std::string text;
    bool operator==(const ShownRow &) const = default;
};
std::ostream &operator<<(std::ostream &out, const ShownRow &row);

// The engine over the real file system, writing to a grid in memory.
struct EngineHarness
{
    MemoryGrid grid;
    PosixFileSystem fileSystem;
    PosixDirectorySearch search;
    CheckEngine engine{grid, fileSystem, search};

    // Rows 1.. of the grid, checking each status cell's colour on the way.
    std::vector<ShownRow> rows() const;
};

// Writes a manifest file from lines joined by the given line end.
std::string joinLines(const std::vector<std::string> &lines, const std::string &lineEnd = "\r\n");

} // namespace tessarin::test
