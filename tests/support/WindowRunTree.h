#pragma once

#include "CheckEngine.h"
#include "MemoryGrid.h"
#include "TempTree.h"

#include <string>

namespace tessarin::test {

// A counted folder "bin" of `files` files with every `missingEvery`-th one
// missing, so a run has OK and ERROR rows and a failed count; with
// goneFolder, a folder line for a folder that is not there. Writes Test.xml
// into the tree and gives its path in the engine's form.
std::string WriteWindowRunTree(const TempTree &tree, int files, int missingEvery, bool goneFolder = false);

// The rows and summary the engine gives for the tree over a grid of its own,
// with the windows' settings: what a window's run must show.
RunSummary RunOverMemoryGrid(MemoryGrid &grid, const TempTree &tree, const std::string &xml);

} // namespace tessarin::test
