#pragma once

#include "FileSystem.h"
#include "LineParser.h"
#include "LineSource.h"
#include "ParsedLine.h"
#include "ReadAheadHints.h"
#include "RootConfinement.h"

#include <memory>
#include <string>

namespace tessarin {

// A manifest's lines parsed one after the other, in manifest order: the
// folder the reading is in, and what the first line said of the rest. Lines
// are parsed on one thread, which may be one reading ahead of the checks.
class ManifestParse {
public:
    // filePath: the root's prefix, which must outlive this. Confined, lines
    // whose paths reach outside the root are marked refused.
    ManifestParse(const std::string &filePath, bool confined)
        : m_filePath(filePath)
        , m_confined(confined)
    {
    }

    // Fills in what a line read into its text asks, keeping in it what ends
    // the reading there.
    void operator()(ParsedLine &line);

private:
    const std::string &m_filePath;
    bool m_confined;
    std::string m_currentFolder;
    LineParser::FolderDepth m_depth;
    RootConfinement m_confinement;
    // A UTF-8 byte-order mark starts no text in another character set: it is
    // taken off, and where names are characters the manifest is read as
    // UTF-8, whatever the locale.
    bool m_firstLine = true;
    bool m_fromUtf8 = false;
};

// The manifest's lines from stream, parsed by parse; both must outlive the
// source. Given hints that gain by it, a stream that never waits for input is
// read on a thread of its own (LinesAhead), each count named to the hints as
// soon as it is parsed; otherwise lines are read ahead only as far as the
// stream holds them already, and without such hints not at all.
std::unique_ptr<LineSource<ParsedLine>> ReadManifestLines(
    TextStream &stream, ManifestParse &parse, ReadAheadHints *hints);

} // namespace tessarin
