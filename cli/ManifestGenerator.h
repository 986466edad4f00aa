#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarin {

// The manifest of a tree, in the form the manifest reader reads back to
// exactly this tree: checking the tree against it records only "OK" rows.
struct GeneratedManifest
{
    std::string text;                       // every line ends in CR LF
    std::vector<std::string> wildcardFiles; // paths of files whose names hold "*" or "?"
    std::int64_t otherEntries = 0;          // neither file nor folder: no file line, but counted
    std::vector<std::string> hiddenFiles;   // paths of files no file line finds: no line, but counted
};

// A name or folder the format cannot carry, or a folder that cannot be listed.
class GenerationError : public std::runtime_error
{
public:
    GenerationError(std::string path, std::string reason);
    const std::string &path() const noexcept { return m_path; }
    const std::string &reason() const noexcept { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

// Lists the tree under root (as typed; "\" is a separator as in every path)
// and writes its manifest: the root's files, then each folder in byte order
// with its file count, its files, its folders and its close line. Files and
// folders are those the checks see (links followed); other entries, and files
// the directory search never returns (hidden ones on Windows), get no line but
// count in their folder's file count, as the count check counts them.
// Throws GenerationError, having written nothing, for anything the manifest
// could not say faithfully.
GeneratedManifest GenerateManifest(const std::string &root);

} // namespace tessarin
