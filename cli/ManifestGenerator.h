#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The manifest of a tree, in the form the manifest reader reads back to
// exactly this tree: checking the tree against it records only "OK" rows.
// The lines are held as their names and counts alone, in chunks, and made
// into text as they are written out: a tree of a million files then needs
// about a tenth of its manifest's size, and never twice that while growing.
class GeneratedManifest
{
public:
    std::vector<std::string> wildcardFiles; // paths of files whose names hold "*" or "?"
    std::int64_t otherEntries = 0;          // neither file nor folder: no file line, but counted
    std::vector<std::string> hiddenFiles;   // paths of files no file line finds: no line, but counted

    void AddFile(std::string_view name);
    void AddFolderOpen(std::string_view name, std::int64_t count);
    void AddFolderClose();

    // Every line in order, each ending in CR LF, handed over a few at a time.
    void Write(const std::function<void(std::string_view)> &write) const;
    // The whole text at once.
    std::string Text() const;

private:
    void add(char kind, std::string_view name, std::string_view count);

    std::vector<std::string> m_chunks; // records: kind, name, NUL[, count, NUL]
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
