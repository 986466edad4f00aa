#pragma once

#include "ContentDigest.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// One path the manifest cannot describe, and why.
struct GenerationProblem {
    std::string path;
    std::string reason;
};

// The manifest of a tree, in the form the manifest reader reads back to
// exactly this tree: checking the tree against it records only "OK" rows.
// The lines are held as their names and counts alone, in chunks, and made
// into text as they are written out: a tree of a million files then needs
// about a tenth of its manifest's size, and never twice that while growing.
// A file's size and digest add 40 bytes.
class GeneratedManifest {
public:
    std::vector<std::string> wildcardFiles; // paths of files whose names hold "*" or "?"
    std::int64_t otherEntries = 0; // neither file nor folder: no file line, but counted
    std::vector<std::string> hiddenFiles; // paths of files no file line finds: no line, but counted
    // Paths of folders (the root among them, when counted) whose line carries
    // no count because an excluded file would count in it.
    std::vector<std::string> uncountedFolders;
    // Folders whose count still counts excluded files: their names have no
    // line without a count.
    std::vector<std::string> countedDespiteExcludes;
    std::vector<std::string> unusedExcludes; // patterns that left nothing out

    void AddFile(std::string_view name);
    // A file line that its digest line follows, once ReadContents has read the file.
    void AddFileWithContent(std::string_view name);
    void AddFolderOpen(std::string_view name, std::int64_t count);
    void AddUncountedFolderOpen(std::string_view name);
    void AddRootCount(std::int64_t count);
    void AddFolderClose();

    // Reads the files added with their content, below the native root the
    // lines were listed from, on the content checks' threads, and keeps each
    // one's size and digest; returns the files that could not be read, in
    // the order of their lines.
    std::vector<GenerationProblem> ReadContents(const std::string &nativeRoot, ContentDigest &digest);

    // Every line in order, each ending in CR LF, handed over a few at a time.
    void Write(const std::function<void(std::string_view)> &write) const;
    // The whole text at once.
    std::string Text() const;

private:
    struct FileContent {
        std::uint64_t size = 0;
        Sha256Digest sha256 {};
    };

    void add(char kind, std::string_view name, std::string_view count);
    // Each record in order: its kind, name and count ("" when it has none).
    void forEachRecord(
        const std::function<void(char kind, std::string_view name, std::string_view count)> &visit) const;

    std::vector<std::string> m_chunks; // records: kind, name, NUL[, count, NUL]
    std::vector<FileContent> m_contents; // the files added with their content, in their lines' order
};

// What a generation leaves out or adds on request.
struct GenerationOptions {
    // Patterns of entries below the root to leave out: without a "/" matched
    // against each name, with one against the path below the root.
    std::vector<std::string> excludes;
    // False: a link to a folder is left out instead of entered.
    bool followFolderLinks = true;
    // A first line that counts the files directly under the root.
    bool countRoot = false;
    // After each file line (but those of names with wildcards, which name no
    // one file) a digest line with the file's size and SHA-256.
    bool content = false;
};

// Why an --exclude pattern names nothing, or nullptr when it is usable.
const char *ExcludePatternProblem(std::string_view pattern);

// Names or folders the format cannot carry, folders that cannot be listed,
// or files whose content cannot be read: every one in the tree, in the order
// of the manifest's lines.
class GenerationError : public std::runtime_error {
public:
    explicit GenerationError(std::vector<GenerationProblem> problems);
    GenerationError(std::string path, std::string reason);
    const std::vector<GenerationProblem> &problems() const noexcept { return m_problems; }
    const std::string &path() const noexcept { return m_problems.front().path; }
    const std::string &reason() const noexcept { return m_problems.front().reason; }

private:
    std::vector<GenerationProblem> m_problems;
};

// Lists the tree under root (as typed; "\" is a separator as in every path)
// and writes its manifest: the root's files, then each folder in byte order
// with its file count, its files, its folders and its close line. Files and
// folders are those the checks see (links followed); other entries, and files
// the directory search never returns (hidden ones on Windows), get no line but
// count in their folder's file count, as the count check counts them.
// Entries the options exclude, and links to folders when they are not
// followed, get no line; a folder whose count would count an excluded file
// gets a line without a count. With content, each file is then read whole
// (only once the tree could be described). Throws GenerationError, having
// written nothing, for anything the manifest could not say faithfully.
GeneratedManifest GenerateManifest(const std::string &root, const GenerationOptions &options = {});

} // namespace tessarin
