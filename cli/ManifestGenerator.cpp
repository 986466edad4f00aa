/*
 * Walks a folder tree depth first and builds its manifest text in memory. list reads one folder;
 * body writes that folder's file lines, then for each subfolder an open line, the subfolder's own
 * body and a close line. A GenerationError stops the walk at the first thing the format cannot
 * carry, and the partial result is lost with it. Names that call for a warning gather in the same
 * result as the text.
 */
#include "ManifestGenerator.h"

#include "ManifestLines.h"
#include "NativePath.h"
#include "PlatformError.h"
#include "WildcardPattern.h"
#include "FolderEntries.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tessarin {

namespace {

struct FolderId
{
    std::uint64_t device;
    std::uint64_t inode;
    bool operator==(const FolderId &) const = default;
};

class Generator
{
public:
    explicit Generator(GeneratedManifest &result)
        : m_result(result)
    {
    }

    void Root(const std::string &nativeRoot)
    {
        const FolderContents contents = list(nativeRoot);
        m_result.text.append(ManifestLines::kFirstLine).append(ManifestLines::kLineEnd);
        body(contents, nativeRoot);
    }

private:
    FolderContents list(const std::string &path)
    {
        try {
            return ListFolderEntries(path);
        } catch (const PlatformError &error) {
            const int err = error.errorNumber();
            // An entry the listing names but the platform will not let us reach.
            if (error.path() != path)
                throw GenerationError(error.path(), std::string("cannot be reached: ") + std::strerror(err));
            // An error number of 0 has no system message to add, so the text stops at "cannot be
            // listed".
            throw GenerationError(path, err == ENOTDIR ? "not a folder"
                                        : err != 0      ? std::string("cannot be listed: ") + std::strerror(err)
                                                        : "cannot be listed");
        }
    }

    static std::string child(const std::string &folder, const std::string &name)
    {
        // No second slash after a folder that ends in one: "/" and "etc" give "/etc".
        return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    }

    void line(const std::string &text)
    {
        m_result.text.append(text).append(ManifestLines::kLineEnd);
    }

    void body(const FolderContents &contents, const std::string &path)
    {
        // A folder stays on this stack only while its body runs, so m_ancestors holds the way from
        // the root down to here.
        m_ancestors.push_back({contents.device, contents.inode});
        // The pointers refer to names inside contents.entries, which the caller has to keep alive
        // and unchanged until body returns.
        std::vector<const std::string *> files, hidden, folders;
        for (const FolderEntry &entry : contents.entries) {
            // Its line would name another entry, or none.
            if (!entry.exactName && entry.type != EntryType::Other && !entry.hidden)
                throw GenerationError(child(path, entry.name), "the name has characters the ANSI code page cannot spell");
            if (entry.type == EntryType::RegularFile && entry.hidden)
                hidden.push_back(&entry.name);
            else if (entry.type == EntryType::RegularFile)
                files.push_back(&entry.name);
            else if (entry.type == EntryType::Folder)
                folders.push_back(&entry.name);
            else
                ++m_result.otherEntries;
        }
        // The order of a listing is up to the platform; sorting by bytes gives the same names the
        // same order everywhere, with "Z" before "a".
        const auto byBytes = [](const std::string *a, const std::string *b) { return *a < *b; };
        std::sort(files.begin(), files.end(), byBytes);
        std::sort(hidden.begin(), hidden.end(), byBytes);
        std::sort(folders.begin(), folders.end(), byBytes);
        for (const std::string *name : hidden)
            m_result.hiddenFiles.push_back(child(path, *name));

        for (const std::string *name : files) {
            if (const char *problem = ManifestLines::FileNameProblem(*name))
                throw GenerationError(child(path, *name), problem);
            if (HasWildcards(*name))
                m_result.wildcardFiles.push_back(child(path, *name));
            line(ManifestLines::File(*name));
        }
        for (const std::string *name : folders) {
            const std::string folderPath = child(path, *name);
            // Listed before its open line is written, as that line carries the count and a loop
            // must be found before going down.
            const FolderContents inner = list(folderPath);
            // Only the folders above this one are compared, so two links side by side to the same
            // folder are both written out in full.
            if (std::find(m_ancestors.begin(), m_ancestors.end(), FolderId{inner.device, inner.inode}) !=
                m_ancestors.end())
                throw GenerationError(folderPath, "a link leads back to a folder that holds it, so the tree has no end");
            // The count check counts everything that is not a folder.
            const auto count = static_cast<std::int64_t>(
                std::count_if(inner.entries.begin(), inner.entries.end(),
                              [](const FolderEntry &e) { return e.type != EntryType::Folder; }));
            // Two plain files, a hidden one, a socket and a subfolder give a count of 4, though
            // only two file lines follow.
            if (const char *problem = ManifestLines::CountProblem(count))
                throw GenerationError(folderPath, problem);
            if (const char *problem = ManifestLines::FolderNameProblem(*name, count))
                throw GenerationError(folderPath, problem);
            line(ManifestLines::FolderOpen(*name, count));
            body(inner, folderPath);
            line(std::string(ManifestLines::kFolderClose));
        }
        m_ancestors.pop_back();
    }

    GeneratedManifest &m_result;
    std::vector<FolderId> m_ancestors; // the folders on the way down, to stop at a loop
};

} // namespace

// The base is built first, whatever the order of this list, so path and reason are still whole
// when joined and are moved from only afterwards.
GenerationError::GenerationError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason)
    , m_path(std::move(path))
    , m_reason(std::move(reason))
{
}

GeneratedManifest GenerateManifest(const std::string &root)
{
    GeneratedManifest result;
    Generator(result).Root(ToNativePath(root));
    return result;
}

} // namespace tessarin
