#include "Win32FileSystem.h"

#include "ChunkedLineStream.h"
#include "ListingCache.h"
#include "NativePath.h"
#include "WidePath.h"
#include "WideText.h"
#include "Win32Error.h"
#include "Win32FolderReader.h"
#include "Win32MissReason.h"
#include "WindowsApi.h"

#include <cerrno>
#include <climits>
#include <utility>

namespace tessarin::win32 {

namespace {

class Win32LineStream final : public ChunkedLineStream {
public:
    Win32LineStream(HANDLE file, std::string pathForErrors)
        : ChunkedLineStream(std::move(pathForErrors))
        , m_file(file)
    {
    }
    ~Win32LineStream() override { CloseHandle(m_file); }
    Win32LineStream(const Win32LineStream &) = delete;
    Win32LineStream &operator=(const Win32LineStream &) = delete;
    // Only a file on a disk is opened (OpenTextStream refuses the rest), so
    // the manifest may be read a second time ahead of the check.
    bool NeverWaitsForInput() const override { return true; }

private:
    std::size_t ReadChunk(char *buffer, std::size_t size) override
    {
        DWORD got = 0;
        const DWORD asked = size > UINT_MAX ? UINT_MAX : static_cast<DWORD>(size);
        if (!ReadFile(m_file, buffer, asked, &got, nullptr))
            throw ErrorFor(GetLastError(), pathForErrors());
        return got;
    }

    HANDLE m_file;
};

class Win32Folder final : public Folder {
public:
    Win32Folder(std::wstring path, ListingCache *cache)
        : m_path(std::move(path))
        , m_cache(cache)
    {
    }
    std::int64_t FilesCount() override { return list().files; }
    std::int64_t SubFoldersCount() override { return list().folders; }
    std::vector<std::string> FileNames() override
    {
        // The listing the count has just kept for the run: the very names it
        // counted, with no second pass over a big folder.
        if (m_cache != nullptr) {
            if (const FolderListing *held = m_cache->Held(CacheText(m_path)))
                return fileNamesOf(*held);
        }
        FolderRead read = Win32FolderReader::Read(m_path, SIZE_MAX);
        if (read.error != 0)
            throw ErrorFor(static_cast<DWORD>(read.error), WideToAnsi(m_path));
        return fileNamesOf(*read.listing);
    }

private:
    static std::vector<std::string> fileNamesOf(const FolderListing &listing)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < listing.Size(); ++i) {
            if (listing.Type(i) != ListedType::Folder)
                names.push_back(WideToAnsi(WideOfCacheText(listing.Name(i))));
        }
        return names;
    }

    // Each count lists the folder afresh, as the system's folder object does:
    // its files and its folders.
    EntryCounts list()
    {
        const std::size_t maxNames = m_cache != nullptr && m_cache->InRun() ? m_cache->policy().maxNamesHeld : 0;
        FolderRead read = Win32FolderReader::Read(m_path, maxNames);
        if (read.error != 0)
            throw ErrorFor(static_cast<DWORD>(read.error), WideToAnsi(m_path));
        const EntryCounts counts = read.counts;
        if (maxNames > 0)
            m_cache->KeepCounted(CacheText(m_path), std::move(read));
        return counts;
    }

    std::wstring m_path;
    ListingCache *m_cache;
};

// INVALID_FILE_ATTRIBUTES with the error left in GetLastError when nothing is there.
DWORD attributesOf(const std::string &path)
{
    if (NamesNothing(path) || path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributesW(ToWidePath(path).c_str());
}

} // namespace

std::unique_ptr<TextStream> Win32FileSystem::OpenTextStream(const std::string &path)
{
    if (NamesNothing(path) || path.empty())
        throw ErrorFor(ERROR_FILE_NOT_FOUND, path);
    HANDLE file
        = CreateFileW(ToWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file; say so rather than "access denied".
        const DWORD attributes = attributesOf(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            throw PlatformError(PlatformError::Kind::Unreadable, path, EISDIR, "a folder, not a file");
        throw ErrorFor(error, path);
    }
    // Only a file on a disk ends: a console, a printer or a pipe is no manifest.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        throw PlatformError(PlatformError::Kind::Unreadable, path, ENODEV, "not a file on a disk");
    }
    return std::make_unique<Win32LineStream>(file, path);
}

bool Win32FileSystem::FolderExists(const std::string &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::unique_ptr<Folder> Win32FileSystem::GetFolder(const std::string &path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw ErrorFor(GetLastError(), path);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw PlatformError(PlatformError::Kind::NotFound, path, ENOTDIR, "not a folder");
    return std::make_unique<Win32Folder>(AnsiToWide(path), m_cache);
}

bool Win32FileSystem::FolderExistsOrExplain(const std::string &path, FailureReason &why)
{
    if (FolderExists(path))
        return true;
    why = ExplainNoFolder(path);
    return false;
}

std::unique_ptr<Folder> Win32FileSystem::GetFolderOrExplain(const std::string &path, FailureReason &why)
{
    const DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::make_unique<Win32Folder>(AnsiToWide(path), m_cache);
    why = ExplainNoFolder(path);
    return nullptr;
}

std::string Win32FileSystem::AbsolutePath(const std::string &path) const
{
    // GetFullPathNameW resolves "." and ".." by their text, and "/" becomes "\".
    const std::wstring wide = AnsiToWide(path);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size())
        return path;
    full.resize(size);
    return WideToAnsi(full);
}

bool Win32FileSystem::IsAbsolutePath(std::string_view path) const
{
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    // C:\dir, \\server\share and \dir (on the current drive) do not
    // depend on the current folder; C:dir does.
    if (!path.empty() && separator(path[0]))
        return true;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 3 && letter(path[0]) && path[1] == ':' && separator(path[2]);
}

} // namespace tessarin::win32
