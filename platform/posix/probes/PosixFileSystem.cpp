#include "PosixFileSystem.h"

#include "DirectoryListing.h"
#include "DirectoryStream.h"
#include "FolderEntries.h"
#include "ListingCache.h"
#include "NativePath.h"
#include "PlatformError.h"
#include "PosixFolderReader.h"
#include "PosixLineStream.h"
#include "PosixMissReason.h"
#include "ReachedPath.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::posix {

namespace {

PlatformError::Kind kindOf(int errorNumber)
{
    return (errorNumber == ENOENT || errorNumber == ENOTDIR) ? PlatformError::Kind::NotFound
                                                             : PlatformError::Kind::Unreadable;
}

class PosixFolder final : public Folder {
public:
    PosixFolder(std::string nativePath, ListingCache *cache, PosixFolderReader *reader,
        std::unique_ptr<DirectoryStream> opened = nullptr, std::optional<ListingsAhead::Done> ahead = std::nullopt)
        : m_path(std::move(nativePath))
        , m_cache(reader != nullptr ? cache : nullptr)
        , m_reader(reader)
        , m_opened(std::move(opened))
        , m_ahead(std::move(ahead))
    {
    }
    std::int64_t FilesCount() override { return list().files; }
    std::int64_t SubFoldersCount() override { return list().folders; }
    std::vector<std::string> FileNames() override
    {
        // The listing the count has just made, where the run holds it: the
        // very names it counted, with no second pass over a big folder.
        if (m_cache != nullptr) {
            if (const FolderListing *held = m_cache->Held(m_path)) {
                if (std::optional<std::vector<std::string>> names = fileNamesOf(*held))
                    return std::move(*names);
            }
        }
        std::vector<std::string> names;
        for (FolderEntry &entry : ListFolderEntries(m_path).entries) {
            if (entry.type != EntryType::Folder)
                names.push_back(std::move(entry.name));
        }
        return names;
    }

private:
    // The names of the listing's entries that are not folders; none when an
    // entry's type is still to be settled.
    static std::optional<std::vector<std::string>> fileNamesOf(const FolderListing &listing)
    {
        std::vector<std::string> names;
        names.reserve(listing.Size());
        for (std::size_t i = 0; i < listing.Size(); ++i) {
            if (listing.Type(i) == ListedType::Unresolved)
                return std::nullopt;
            if (listing.Type(i) != ListedType::Folder)
                names.emplace_back(listing.Name(i));
        }
        return names;
    }

    // The folder opened to find it, or its listing made ahead that found it,
    // serves the first count; any later one opens it again.
    EntryCounts list()
    {
        if (m_cache == nullptr)
            return ListDirectory(m_path);
        std::optional<ListingsAhead::Done> ahead;
        ahead.swap(m_ahead);
        return m_reader->CountFolder(*m_cache, m_path, std::move(m_opened), std::move(ahead));
    }

    std::string m_path;
    ListingCache *m_cache; // nullptr without its reader
    PosixFolderReader *m_reader;
    std::unique_ptr<DirectoryStream> m_opened;
    std::optional<ListingsAhead::Done> m_ahead;
};

bool isTextSource(mode_t mode)
{
    return S_ISREG(mode) || S_ISFIFO(mode);
}

int refusalOf(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : ENODEV;
}

// Why no folder is at the path: err is the stat call's errno, 0 when it
// found something else (mode then tells what).
FailureReason noFolderReason(const std::string &native, int err, mode_t mode, CaseTwinOnWay &twins)
{
    FailureReason why;
    if (err == 0) {
        why.kind = FailureReason::Kind::NotAFolder;
        why.entry = S_ISREG(mode) ? "file" : EntryWordOf(native, mode);
        return why;
    }
    if (err == ENOENT) {
        struct stat own { };
        if (::lstat(native.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
            why.kind = FailureReason::Kind::DanglingLink;
        } else if (const std::optional<CaseTwinOnWay::Twin> twin = twins.Find(native)) {
            // A near miss of letter case, of the folder or of one on its way.
            if (twin->ofPath) {
                why.kind = FailureReason::Kind::CaseDiffers;
                why.entry = twin->found;
            } else {
                why.message = FolderMissingMessage(*twin);
            }
        }
        return why;
    }
    return ReasonForError(err);
}

// What the open of a pipe that the user's interrupt ended hands back: a
// stream at its end, as a wait on a quiet pipe ends, so the run ends as
// every interrupted run does rather than with the manifest unreadable.
class EndedStream final : public TextStream {
public:
    bool ReadLine(std::string &) override { return false; }
};

// A file replaced again and again while it is being opened is given up on.
constexpr int kOpenAttempts = 3;

} // namespace

std::unique_ptr<TextStream> PosixFileSystem::OpenTextStream(const std::string &path)
{
    const std::string native = ToNativePath(path);
    if (NamesNothing(native))
        throw PlatformError(PlatformError::Kind::NotFound, path, ENOENT);
    // The kind is settled before anything is opened: only files and pipes end,
    // and opening some devices has effects of its own (a tape rewinds on close).
    // The name can be given to something else between the look and the open,
    // so what was opened must be what was looked at; a swap is looked at again.
    for (int attempt = 0;; ++attempt) {
        struct stat named { };
        if (::stat(native.c_str(), &named) != 0) {
            const int err = errno;
            throw PlatformError(kindOf(err), path, err);
        }
        if (!isTextSource(named.st_mode))
            throw PlatformError(PlatformError::Kind::Unreadable, path, refusalOf(named.st_mode));
        // A pipe is opened as any reader opens one: waiting for its writer, whose
        // lines then follow. A file is opened without blocking, so that a pipe
        // swapped in for it cannot hold the open.
        const bool pipe = S_ISFIFO(named.st_mode);
        int fd = -1;
        do {
            fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (pipe ? 0 : O_NONBLOCK));
        } while (fd < 0 && errno == EINTR && !(m_interrupted && m_interrupted()));
        if (fd < 0 && errno == EINTR)
            return std::make_unique<EndedStream>();
        if (fd < 0) {
            const int err = errno;
            throw PlatformError(kindOf(err), path, err);
        }
        struct stat opened { };
        if (::fstat(fd, &opened) != 0) {
            const int err = errno;
            ::close(fd);
            throw PlatformError(PlatformError::Kind::Unreadable, path, err);
        }
        if (opened.st_dev == named.st_dev && opened.st_ino == named.st_ino
            && (opened.st_mode & S_IFMT) == (named.st_mode & S_IFMT)) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // While a pipe's writer is behind, the tree may change under the listings.
            std::function<void()> beforeWait;
            if (m_cache != nullptr && pipe)
                beforeWait = [cache = m_cache] { cache->NoteInputWait(); };
            return std::make_unique<PosixLineStream>(
                fd, path, m_interrupted, std::move(beforeWait), S_ISREG(opened.st_mode));
        }
        ::close(fd);
        if (attempt == kOpenAttempts - 1)
            throw PlatformError(PlatformError::Kind::Unreadable, path,
                isTextSource(opened.st_mode) ? EAGAIN : refusalOf(opened.st_mode));
    }
}

bool PosixFileSystem::FolderExists(const std::string &path)
{
    const std::string native = ToNativePath(path);
    struct stat st { };
    return !NamesNothing(native) && StatPath(native, st) == 0 && S_ISDIR(st.st_mode);
}

std::unique_ptr<Folder> PosixFileSystem::GetFolder(const std::string &path)
{
    std::string native = ToNativePath(path);
    if (NamesNothing(native))
        throw PlatformError(PlatformError::Kind::NotFound, path, ENOENT);
    struct stat st { };
    if (const int err = StatPath(native, st))
        throw PlatformError(kindOf(err), path, err);
    if (!S_ISDIR(st.st_mode))
        throw PlatformError(PlatformError::Kind::NotFound, path, ENOTDIR);
    return std::make_unique<PosixFolder>(std::move(native), m_cache, m_reader);
}

std::string PosixFileSystem::AbsolutePath(const std::string &path) const
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(ToNativePath(path), error);
    if (error)
        return path;
    std::string text = absolute.lexically_normal().string();
    // "/a/b/" and "/a/b" name one folder; only "/" keeps its separator.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool PosixFileSystem::IsAbsolutePath(std::string_view path) const
{
    // "\" is a separator in the system's form of a path as "/" is.
    return !path.empty() && (path.front() == '/' || path.front() == '\\');
}

bool PosixFileSystem::FolderExistsOrExplain(const std::string &path, FailureReason &why)
{
    const std::string native = ToNativePath(path);
    if (NamesNothing(native)) {
        why = FailureReason {};
        return false;
    }
    struct stat st { };
    const int err = StatPath(native, st);
    if (err == 0 && S_ISDIR(st.st_mode))
        return true;
    why = noFolderReason(native, err, st.st_mode, m_twins);
    return false;
}

std::unique_ptr<Folder> PosixFileSystem::GetFolderOrExplain(const std::string &path, FailureReason &why)
{
    std::string native = ToNativePath(path);
    if (NamesNothing(native)) {
        why = FailureReason {};
        return nullptr;
    }
    // Within a run a count lists the folder on this thread unless a listing
    // made ahead is taken, so opening it (or that listing's opening) answers
    // whether a folder is there, with no stat call before.
    if (m_cache != nullptr && m_reader != nullptr && m_cache->InRun()) {
        // A folder that opens as one is a folder after following links, as
        // the stat call would have found; the count then reads that very
        // opening. One that does not open is asked as before, so a folder
        // that is there but refuses listing still fails at its count.
        // A young listing made ahead opened it the same way, as recently as
        // any listing may answer.
        if (std::optional<ListingsAhead::Done> ahead = m_cache->TakeAhead(native))
            return std::make_unique<PosixFolder>(std::move(native), m_cache, m_reader, nullptr, std::move(ahead));
        auto opened = std::make_unique<DirectoryStream>(native);
        if (opened->isOpen())
            return std::make_unique<PosixFolder>(std::move(native), m_cache, m_reader, std::move(opened));
    }
    struct stat st { };
    const int err = StatPath(native, st);
    if (err == 0 && S_ISDIR(st.st_mode))
        return std::make_unique<PosixFolder>(std::move(native), m_cache, m_reader);
    why = noFolderReason(native, err, st.st_mode, m_twins);
    return nullptr;
}

} // namespace tessarin::posix
