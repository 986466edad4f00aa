#pragma once

#include "FileSystem.h"
#include "LineSource.h"
#include "ListPaths.h"
#include "ReadAheadHints.h"

#include <exception>
#include <memory>
#include <string>

namespace tessarin {

// A list line read ahead of its check.
struct ListLine {
    std::string text;
    std::string path; // the root prefix and the line's path below the root
    bool blank = false;
    bool outside = false; // an absolute path not below the root
    bool refused = false; // a confined reading refuses it: nothing is probed for it
    bool startsRun = false; // the first of lines in a row in one folder
    std::exception_ptr error; // reading this line failed
};

// A list's lines from stream, each with its path below filePath (through
// forms, when given, as find and dir /s /b print them); stream, forms,
// filePath and hints must outlive the source. Lines are read ahead of their
// checks as far as the stream holds them or never waits for them, so that
// the hints are told how many probes in a row go into each folder before the
// first of them: a list of a folder's files is then answered from the
// folder's listing.
std::unique_ptr<LineSource<ListLine>> ReadListLines(
    TextStream &stream, const ListPaths *forms, const std::string &filePath, bool confined, ReadAheadHints *hints);

} // namespace tessarin
