/*
 * Walks a folder tree and turns it into the text of a manifest. Generator lists and sorts each
 * folder, depth first, and adds a compact record to a GeneratedManifest for each line;
 * ReadContents then replays the records to read the files, and Write replays them again to spell
 * the lines. The order of the records ties these steps together: Write gives the file contents to
 * the 'h' records by position alone. Problems below the root are gathered during the walk, so that
 * one GenerationError can report them together.
 */
#include "ManifestGenerator.h"

#include "ContentChecks.h"
#include "DigestLine.h"
#include "FolderEntries.h"
#include "ManifestLines.h"
#include "Platform.h"
#include "PlatformError.h"
#include "Translate.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tessarin {

namespace {

// Device and inode tell a folder whatever path led to it, which is how a link back to an ancestor
// is recognized.
struct FolderId {
    std::uint64_t device;
    std::uint64_t inode;
    bool operator==(const FolderId &) const = default;
};

// An --exclude pattern as it is matched: "\\" read as "/", a leading "/" or
// "./" and a trailing "/" taken off.
struct Exclude {
    std::string pattern;
    bool path = false; // holds a "/": matched against the path below the root
    bool foldersOnly = false; // written with a trailing "/"
    bool used = false;
};

Exclude parseExclude(std::string_view given)
{
    Exclude exclude;
    exclude.pattern.assign(given);
    std::replace(exclude.pattern.begin(), exclude.pattern.end(), '\\', '/');
    std::string &p = exclude.pattern;
    while (p.size() >= 2 && p[0] == '.' && p[1] == '/')
        p.erase(0, 2);
    while (!p.empty() && p.front() == '/')
        p.erase(0, 1);
    while (!p.empty() && p.back() == '/') {
        p.pop_back();
        exclude.foldersOnly = true;
    }
    // Looked for after both ends are stripped: "/build/" becomes "build", a name matched at any
    // depth and against folders only, while "src/build" is matched against the whole path below
    // the root.
    exclude.path = p.find('/') != std::string::npos;
    return exclude;
}

// A folder's entries as its lines will give them.
struct Sorted {
    // These point at the names inside the FolderContents that was sorted, so it must stay alive
    // and unchanged for as long as the Sorted is used.
    std::vector<const std::string *> files, hidden, folders;
    std::int64_t counted = 0; // what the count check counts: all but folders, excluded ones too
    bool leftOutFile = false; // an excluded entry the count would count
};

// Serves a single walk: the ancestors, the problems and the marks on used patterns are not reset.
// sort decides what becomes of each entry, body adds the records for a folder's inside, and folder
// calls body again one level down.
class Generator {
public:
    Generator(GeneratedManifest &result, const GenerationOptions &options)
        : m_result(result)
        , m_followFolderLinks(options.followFolderLinks)
        , m_content(options.content)
    {
        for (const std::string &pattern : options.excludes)
            m_excludes.push_back(parseExclude(pattern));
    }

    // A root that cannot be listed ends the walk with an exception, as there is nothing else to
    // report; folder catches the same error further down.
    void Root(const std::string &nativeRoot, bool countRoot)
    {
        const FolderContents contents = list(nativeRoot);
        m_ancestors.push_back({ contents.device, contents.inode });
        const Sorted sorted = sort(contents, nativeRoot, {});
        if (countRoot) {
            // The check would count the excluded file as well, so the root gets no count line and
            // is noted as uncounted instead.
            if (sorted.leftOutFile)
                m_result.uncountedFolders.push_back(nativeRoot);
            else if (const char *problem = ManifestLines::CountProblem(sorted.counted))
                m_problems.push_back({ nativeRoot, Translate(problem) });
            else
                m_result.AddRootCount(sorted.counted);
        }
        body(sorted, nativeRoot, {});
        // Known only after the whole walk, as a pattern may match first in the last folder. The
        // pattern is reported in its stripped form, so "build/" appears as "build".
        for (const Exclude &exclude : m_excludes) {
            if (!exclude.used)
                m_result.unusedExcludes.push_back(exclude.pattern);
        }
    }

    std::vector<GenerationProblem> &problems() { return m_problems; }

private:
    FolderContents list(const std::string &path)
    {
        try {
            return ListFolderEntries(path);
        } catch (const PlatformError &error) {
            // The error may concern an entry and not the folder being listed; the message then
            // names that entry.
            const int err = error.errorNumber();
            // An entry the listing names but the platform will not let us reach.
            if (error.path() != path)
                throw GenerationError(error.path(), FillText(Translate("cannot be reached: {1}"), { error.words() }));
            throw GenerationError(path,
                err == ENOTDIR ? Translate("not a folder")
                    : err != 0 ? FillText(Translate("cannot be listed: {1}"), { error.words() })
                               : Translate("cannot be listed"));
        }
    }

    bool excluded(const FolderEntry &entry, const std::string &relative)
    {
        bool any = false;
        // The loop goes on after a match so that each matching pattern is marked as used. With
        // "*.log" and "debug.log" given, stopping at the first would report the second as unused.
        for (Exclude &exclude : m_excludes) {
            if (exclude.foldersOnly && entry.type != EntryType::Folder)
                continue;
            if (WildcardMatch(exclude.pattern, exclude.path ? std::string_view(relative) : entry.name)) {
                exclude.used = true;
                any = true;
            }
        }
        return any;
    }

    // Sorts a folder's entries into its lines, leaving out what the options
    // exclude; relative is the folder's path below the root, "/" between names.
    Sorted sort(const FolderContents &contents, const std::string &path, const std::string &relative)
    {
        Sorted sorted;
        for (const FolderEntry &entry : contents.entries) {
            // Counted before the patterns are tried. A folder with a.txt, b.log and a subfolder,
            // under the pattern "*.log", has a count of 2 but lists a.txt alone, and leftOutFile
            // is set; excluding just the subfolder would leave it unset.
            if (entry.type != EntryType::Folder)
                ++sorted.counted;
            if (!m_excludes.empty() && excluded(entry, relative.empty() ? entry.name : relative + "/" + entry.name)) {
                sorted.leftOutFile = sorted.leftOutFile || entry.type != EntryType::Folder;
                // An excluded folder is not listed at all, so nothing below it can add a problem
                // or mark a pattern as used.
                continue;
            }
            // Its line would name another entry, or none.
            if (!entry.exactName && entry.type != EntryType::Other && !entry.hidden) {
                m_problems.push_back({ NativeEntryPath(path, entry.name),
                    Translate("the name has characters the ANSI code page cannot spell") });
                continue;
            }
            // A hidden file stays in the count but gets no line; body only notes its path. Hidden
            // folders are walked like others.
            if (entry.type == EntryType::RegularFile && entry.hidden)
                sorted.hidden.push_back(&entry.name);
            else if (entry.type == EntryType::RegularFile)
                sorted.files.push_back(&entry.name);
            else if (entry.type == EntryType::Folder && (m_followFolderLinks || !entry.link))
                sorted.folders.push_back(&entry.name);
            else if (entry.type == EntryType::Other)
                ++m_result.otherEntries;
            // A link to a folder left unfollowed is no file to the count either.
        }
        // Comparing bytes gives the same order in every locale and whatever order the system lists
        // entries in, so an unchanged tree gives the same manifest.
        const auto byBytes = [](const std::string *a, const std::string *b) { return *a < *b; };
        std::sort(sorted.files.begin(), sorted.files.end(), byBytes);
        std::sort(sorted.hidden.begin(), sorted.hidden.end(), byBytes);
        std::sort(sorted.folders.begin(), sorted.folders.end(), byBytes);
        return sorted;
    }

    // Adds the records for what is inside a folder; its own opening and closing records are up to
    // the caller. A file whose name cannot be written is noted as a problem and skipped, so that
    // the rest of the tree is still looked at.
    void body(const Sorted &sorted, const std::string &path, const std::string &relative)
    {
        for (const std::string *name : sorted.hidden)
            m_result.hiddenFiles.push_back(NativeEntryPath(path, *name));

        for (const std::string *name : sorted.files) {
            if (const char *problem = ManifestLines::FileNameProblem(*name)) {
                m_problems.push_back({ NativeEntryPath(path, *name), Translate(problem) });
                continue;
            }
            // A digest line after a pattern would be a misplaced one.
            if (HasWildcards(*name)) {
                // Such a file gets an 'f' record even when contents are wanted, so ReadContents
                // passes it over and no digest line follows it.
                m_result.wildcardFiles.push_back(NativeEntryPath(path, *name));
                m_result.AddFile(*name);
            } else if (m_content) {
                m_result.AddFileWithContent(*name);
            } else {
                m_result.AddFile(*name);
            }
        }
        for (const std::string *name : sorted.folders)
            folder(*name, NativeEntryPath(path, *name), relative.empty() ? *name : relative + "/" + *name);
    }

    // Each way out on a problem comes before the opening record is added, so every opening has its
    // closing record. ReadContents relies on that to keep its stack of folders right.
    void folder(const std::string &name, const std::string &folderPath, const std::string &relative)
    {
        FolderContents inner;
        try {
            inner = list(folderPath);
        } catch (const GenerationError &error) {
            m_problems.insert(m_problems.end(), error.problems().begin(), error.problems().end());
            return;
        }
        // Only the folders on the way down are compared. A folder reached through two links side
        // by side is walked twice, which still comes to an end.
        if (std::find(m_ancestors.begin(), m_ancestors.end(), FolderId { inner.device, inner.inode })
            != m_ancestors.end()) {
            m_problems.push_back({ folderPath,
                Translate("a link leads back to a folder that holds it, so the tree has no end; --exclude leaves it "
                          "out, --no-follow every link to a folder") });
            return;
        }
        const Sorted sorted = sort(inner, folderPath, relative);
        const char *problem = nullptr;
        bool counted = !sorted.leftOutFile;
        if (!counted) {
            // A folder line with a count and one without have separate rules for names, so a name
            // refused by one form may still pass in the other.
            problem = ManifestLines::UncountedFolderNameProblem(name);
            if (problem != nullptr && ManifestLines::FolderNameProblem(name, sorted.counted) == nullptr) {
                // No line without a count can name it: its count counts the
                // excluded files too, as the check will.
                m_result.countedDespiteExcludes.push_back(folderPath);
                counted = true;
            }
        }
        if (counted) {
            // This assignment also clears the problem found with the uncounted form when the
            // folder has fallen back to a count.
            problem = ManifestLines::CountProblem(sorted.counted);
            if (problem == nullptr)
                problem = ManifestLines::FolderNameProblem(name, sorted.counted);
        }
        // The folder is not entered, so problems below it come to light only once this one is
        // gone.
        if (problem != nullptr) {
            m_problems.push_back({ folderPath, Translate(problem) });
            return;
        }
        if (counted) {
            m_result.AddFolderOpen(name, sorted.counted);
        } else {
            m_result.uncountedFolders.push_back(folderPath);
            m_result.AddUncountedFolderOpen(name);
        }
        m_ancestors.push_back({ inner.device, inner.inode });
        body(sorted, folderPath, relative);
        m_ancestors.pop_back();
        m_result.AddFolderClose();
    }

    GeneratedManifest &m_result;
    bool m_followFolderLinks;
    bool m_content;
    std::vector<Exclude> m_excludes;
    std::vector<FolderId> m_ancestors; // the folders on the way down, to stop at a loop
    std::vector<GenerationProblem> m_problems;
};

} // namespace

// Records go into chunks of about this many bytes; a chunk is never grown,
// so the whole is never copied.
constexpr std::size_t kChunkBytes = 1 << 20;

// Packs a record as the kind, the name, a NUL and, if there is a count, its digits and another
// NUL: a folder "lib" with 12 files takes 8 bytes. A record is never split between chunks, and
// forEachRecord depends on that.
void GeneratedManifest::add(char kind, std::string_view name, std::string_view count)
{
    const std::size_t bytes = 1 + name.size() + 1 + (count.empty() ? 0 : count.size() + 1);
    if (m_chunks.empty() || m_chunks.back().size() + bytes > m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        // A record longer than the usual chunk gets a chunk of its own size.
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

void GeneratedManifest::AddFileWithContent(std::string_view name)
{
    add('h', name, {});
}

void GeneratedManifest::AddFolderOpen(std::string_view name, std::int64_t count)
{
    add('d', name, std::to_string(count));
}

void GeneratedManifest::AddUncountedFolderOpen(std::string_view name)
{
    add('u', name, {});
}

void GeneratedManifest::AddRootCount(std::int64_t count)
{
    add('r', {}, std::to_string(count));
}

void GeneratedManifest::AddFolderClose()
{
    add('c', {}, {});
}

void GeneratedManifest::forEachRecord(
    const std::function<void(char kind, std::string_view name, std::string_view count)> &visit) const
{
    for (const std::string &chunk : m_chunks) {
        for (std::size_t at = 0; at < chunk.size();) {
            const char kind = chunk[at++];
            const std::size_t nameEnd = chunk.find('\0', at);
            const std::string_view name(chunk.data() + at, nameEnd - at);
            at = nameEnd + 1;
            std::string_view count;
            // The kind alone tells whether a count follows. A new kind added with a count must be
            // named here too, or its digits would be read as the next record.
            if (kind == 'd' || kind == 'r') {
                const std::size_t countEnd = chunk.find('\0', at);
                count = std::string_view(chunk.data() + at, countEnd - at);
                at = countEnd + 1;
            }
            // Both views point into the chunk, without a copy, and hold only while the manifest's
            // records are left alone.
            visit(kind, name, count);
        }
    }
}

// Files are read in batches of this many, so that their paths are held for
// one batch only; a batch's end waits at most for one file's reading.
constexpr std::size_t kContentBatch = 1 << 14;

// Rebuilds the path of each 'h' file from a stack of folders that the opening and closing records
// push and pop, with the root at the bottom. Failures are returned and not thrown, so that the
// remaining files are still read.
std::vector<GenerationProblem> GeneratedManifest::ReadContents(const std::string &nativeRoot, ContentDigest &digest)
{
    std::vector<GenerationProblem> problems;
    std::vector<std::string> batch; // the files' paths; a job's index is its place here
    const auto readBatch = [&] {
        std::vector<ContentJob> jobs;
        jobs.reserve(batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i)
            jobs.push_back({ i, batch[i], {} });
        ContentChecks::Options options;
        options.measure = true;
        ContentChecks checks(digest, std::move(jobs), std::move(options));
        while (const std::optional<ContentResult> result = checks.Next()) {
            // A failed file takes a place too; otherwise every later file would get the content of
            // another.
            m_contents.push_back({ result->foundSize, result->measured });
            if (result->kind == ContentResult::Kind::Ok)
                continue;
            const FailureReason &failure = result->failure;
            // The walk saw this file, so a failure other than Unreadable is put down to a change
            // since then.
            problems.push_back({ batch[result->index],
                failure.kind != FailureReason::Kind::Unreadable
                    ? FillText(Translate("changed while the tree was read: {1}"), { DescribeReason(failure) })
                    : failure.message.empty() ? Translate("cannot be read")
                                              : FillText(Translate("cannot be read: {1}"), { failure.message }) });
        }
        // Cleared only after all results are in, as a problem finds its path here by the job's
        // index.
        batch.clear();
    };
    m_contents.clear();
    std::vector<std::string> folders { nativeRoot };
    forEachRecord([&](char kind, std::string_view name, std::string_view) {
        if (kind == 'd' || kind == 'u') {
            folders.push_back(NativeEntryPath(folders.back(), name));
        } else if (kind == 'c') {
            folders.pop_back();
        } else if (kind == 'h') {
            batch.push_back(NativeEntryPath(folders.back(), name));
            if (batch.size() == kContentBatch)
                readBatch();
        }
    });
    // Reads the remainder: 40000 files make two batches of 16384 and this one of 7232.
    if (!batch.empty())
        readBatch();
    return problems;
}

void GeneratedManifest::Write(const std::function<void(std::string_view)> &write) const
{
    std::string text;
    text.append(ManifestLines::kFirstLine).append(ManifestLines::kLineEnd);
    std::size_t content = 0;
    forEachRecord([&](char kind, std::string_view name, std::string_view count) {
        if (kind == 'f' || kind == 'h') {
            text.append(ManifestLines::File(name));
        } else if (kind == 'd' || kind == 'r') {
            // The digits come from std::to_string on a 64-bit number, so they convert back without
            // error.
            const std::int64_t number = std::stoll(std::string(count));
            text.append(kind == 'd' ? ManifestLines::FolderOpen(name, number) : ManifestLines::RootCount(number));
        } else if (kind == 'u') {
            text.append(ManifestLines::UncountedFolderOpen(name));
        } else {
            text.append(ManifestLines::kFolderClose);
        }
        text.append(ManifestLines::kLineEnd);
        // If ReadContents has not run, m_contents is empty and the file lines stand without digest
        // lines.
        if (kind == 'h' && content < m_contents.size()) {
            const FileContent &file = m_contents[content++];
            text.append(DigestLine::Write({ file.size, file.sha256 })).append(ManifestLines::kLineEnd);
        }
        // Text is handed on in parts of at least 65536 bytes, the last one excepted, and a part
        // always ends with a whole line.
        if (text.size() >= kChunkBytes / 16) {
            write(text);
            text.clear();
        }
    });
    if (!text.empty())
        write(text);
}

std::string GeneratedManifest::Text() const
{
    std::string text;
    Write([&](std::string_view part) { text.append(part); });
    return text;
}

// The list must not be empty, as the message is made from its first problem. The base class is
// initialized before the member, so that problem is read before the list is moved away.
GenerationError::GenerationError(std::vector<GenerationProblem> problems)
    : std::runtime_error(problems.front().path + ": " + problems.front().reason)
    , m_problems(std::move(problems))
{
}

GenerationError::GenerationError(std::string path, std::string reason)
    : GenerationError(std::vector<GenerationProblem> { { std::move(path), std::move(reason) } })
{
}

const char *ExcludePatternProblem(std::string_view pattern)
{
    // Uses the same parsing as the walk, so both agree on what is left of a pattern: "/" and "./"
    // strip down to nothing.
    if (parseExclude(pattern).pattern.empty())
        return TextToTranslate(
            "the PATTERN names no entry below ROOT (a name such as \"*.log\", or a path such as \"a/b\")");
    return nullptr;
}

// Either returns a complete manifest or throws GenerationError: for a root that cannot be listed,
// for the problems gathered in the walk, or for files that could not be read. Uncounted folders,
// hidden files and unused patterns are only noted in the result.
GeneratedManifest GenerateManifest(const std::string &root, const GenerationOptions &options)
{
    GeneratedManifest result;
    Generator generator(result, options);
    const std::string nativeRoot = NativeFolderPath(root);
    generator.Root(nativeRoot, options.countRoot);
    if (!generator.problems().empty())
        throw GenerationError(std::move(generator.problems()));
    // Reading is the long part: not begun for a tree the manifest cannot describe.
    if (options.content) {
        const std::unique_ptr<ContentDigest> digest = MakeContentDigest();
        std::vector<GenerationProblem> unreadable = result.ReadContents(nativeRoot, *digest);
        if (!unreadable.empty())
            throw GenerationError(std::move(unreadable));
    }
    return result;
}

} // namespace tessarin
