#include "ManifestGenerator.h"

#include "FolderEntries.h"
#include "ManifestLines.h"
#include "PlatformError.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <cerrno>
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
                throw GenerationError(error.path(), "cannot be reached: " + error.words());
            throw GenerationError(path,
                err == ENOTDIR ? "not a folder"
                    : err != 0 ? "cannot be listed: " + error.words()
                               : "cannot be listed");
        }
    }

    void body(const FolderContents &contents, const std::string &path)
    {
        m_ancestors.push_back({contents.device, contents.inode});
        std::vector<const std::string *> files, hidden, folders;
        for (const FolderEntry &entry : contents.entries) {
            // Its line would name another entry, or none.
            if (!entry.exactName && entry.type != EntryType::Other && !entry.hidden)
                throw GenerationError(
                    NativeEntryPath(path, entry.name), "the name has characters the ANSI code page cannot spell");
            if (entry.type == EntryType::RegularFile && entry.hidden)
                hidden.push_back(&entry.name);
            else if (entry.type == EntryType::RegularFile)
                files.push_back(&entry.name);
            else if (entry.type == EntryType::Folder)
                folders.push_back(&entry.name);
            else
                ++m_result.otherEntries;
        }
        const auto byBytes = [](const std::string *a, const std::string *b) { return *a < *b; };
        std::sort(files.begin(), files.end(), byBytes);
        std::sort(hidden.begin(), hidden.end(), byBytes);
        std::sort(folders.begin(), folders.end(), byBytes);
        for (const std::string *name : hidden)
            m_result.hiddenFiles.push_back(NativeEntryPath(path, *name));

        for (const std::string *name : files) {
            if (const char *problem = ManifestLines::FileNameProblem(*name))
                throw GenerationError(NativeEntryPath(path, *name), problem);
            if (HasWildcards(*name))
                m_result.wildcardFiles.push_back(NativeEntryPath(path, *name));
            m_result.AddFile(*name);
        }
        for (const std::string *name : folders) {
            const std::string folderPath = NativeEntryPath(path, *name);
            const FolderContents inner = list(folderPath);
            if (std::find(m_ancestors.begin(), m_ancestors.end(), FolderId{inner.device, inner.inode}) !=
                m_ancestors.end())
                throw GenerationError(folderPath, "a link leads back to a folder that holds it, so the tree has no end");
            // The count check counts everything that is not a folder.
            const auto count = static_cast<std::int64_t>(
                std::count_if(inner.entries.begin(), inner.entries.end(),
                              [](const FolderEntry &e) { return e.type != EntryType::Folder; }));
            if (const char *problem = ManifestLines::CountProblem(count))
                throw GenerationError(folderPath, problem);
            if (const char *problem = ManifestLines::FolderNameProblem(*name, count))
                throw GenerationError(folderPath, problem);
            m_result.AddFolderOpen(*name, count);
            body(inner, folderPath);
            m_result.AddFolderClose();
        }
        m_ancestors.pop_back();
    }

    GeneratedManifest &m_result;
    std::vector<FolderId> m_ancestors; // the folders on the way down, to stop at a loop
};

} // namespace

// Records go into chunks of about this many bytes; a chunk is never grown,
// so the whole is never copied.
constexpr std::size_t kChunkBytes = 1 << 20;

void GeneratedManifest::add(char kind, std::string_view name, std::string_view count)
{
    const std::size_t bytes = 1 + name.size() + 1 + (count.empty() ? 0 : count.size() + 1);
    if (m_chunks.empty() || m_chunks.back().size() + bytes > m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(kChunkBytes, bytes));
    }
    std::string &chunk = m_chunks.back();
    chunk.push_back(kind);
    chunk.append(name).push_back('\0'); // no file name holds a NUL
    if (!count.empty())
        chunk.append(count).push_back('\0');
}

void GeneratedManifest::AddFile(std::string_view name)
{
    add('f', name, {});
}

void GeneratedManifest::AddFolderOpen(std::string_view name, std::int64_t count)
{
    add('d', name, std::to_string(count));
}

void GeneratedManifest::AddFolderClose()
{
    add('c', {}, {});
}

void GeneratedManifest::Write(const std::function<void(std::string_view)> &write) const
{
    std::string text;
    text.append(ManifestLines::kFirstLine).append(ManifestLines::kLineEnd);
    for (const std::string &chunk : m_chunks) {
        for (std::size_t at = 0; at < chunk.size();) {
            const char kind = chunk[at++];
            const std::size_t nameEnd = chunk.find('\0', at);
            const std::string_view name(chunk.data() + at, nameEnd - at);
            at = nameEnd + 1;
            if (kind == 'f') {
                text.append(ManifestLines::File(name));
            } else if (kind == 'd') {
                const std::size_t countEnd = chunk.find('\0', at);
                text.append(ManifestLines::FolderOpen(name, std::stoll(chunk.substr(at, countEnd - at))));
                at = countEnd + 1;
            } else {
                text.append(ManifestLines::kFolderClose);
            }
            text.append(ManifestLines::kLineEnd);
            if (text.size() >= kChunkBytes / 16) {
                write(text);
                text.clear();
            }
        }
    }
    if (!text.empty())
        write(text);
}

std::string GeneratedManifest::Text() const
{
    std::string text;
    Write([&](std::string_view part) { text.append(part); });
    return text;
}

GenerationError::GenerationError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason)
    , m_path(std::move(path))
    , m_reason(std::move(reason))
{
}

GeneratedManifest GenerateManifest(const std::string &root)
{
    GeneratedManifest result;
    Generator(result).Root(NativeFolderPath(root));
    return result;
}

} // namespace tessarin
