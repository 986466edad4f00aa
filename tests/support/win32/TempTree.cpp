// Temporary trees made through the wide-character file API, with names given
// in UTF-8 (the tests' own texts) and any length of path.
#include "TempTree.h"

#include "WidePath.h"
#include "WideText.h"
#include "WindowsApi.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace tessarin::test {

namespace {

std::wstring longForm(const std::filesystem::path &path)
{
    return win32::LongFormOf(path.wstring());
}

[[noreturn]] void fail(const char *what, const std::filesystem::path &path)
{
    throw std::runtime_error(std::string(what) + " failed (error " + std::to_string(GetLastError()) + ") for "
        + win32::WideToAnsi(path.wstring()));
}

// Climbs to the nearest folder that exists, then creates the missing ones on the way back: for
// "a\b" under the root, first "a", then "b".
void makeFolders(const std::filesystem::path &path)
{
    if (path.empty() || path == path.root_path())
        return;
    const DWORD attributes = GetFileAttributesW(longForm(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    makeFolders(path.parent_path());
    // A folder that someone else made since the check above is no failure.
    if (!CreateDirectoryW(longForm(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        fail("CreateDirectoryW", path);
}

// The path exactly as written, past the system's rewriting of trailing dots
// and spaces, so that every entry a test made can be removed.
std::wstring exactForm(const std::wstring &absolute)
{
    // "C:\t" becomes "\\?\C:\t", "\\server\share" becomes "\\?\UNC\server\share", and a path
    // already in this form is kept. The input must be absolute and use backslashes, as the system
    // resolves nothing after the prefix.
    if (absolute.rfind(L"\\\\?\\", 0) == 0)
        return absolute;
    if (absolute.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}

// Removes a tree whatever its attributes and names, links left as links.
void removeTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW(
        exactForm(folder + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = exactForm(folder + L"\\" + name);
            // DeleteFileW refuses read-only files. The tests below use the attributes found by the
            // search, so clearing them here changes nothing for those.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            // Only real folders are entered. A link to a folder is removed by RemoveDirectoryW,
            // which leaves the target's contents alone; going into it would delete them.
            if (isFolder && !isLink)
                removeTree(folder + L"\\" + name);
            else if (isFolder)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &entry));
        // Closed before the folder itself is removed, since an open search handle would keep it in
        // place.
        FindClose(search);
    }
    SetFileAttributesW(exactForm(folder).c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(exactForm(folder).c_str());
}

} // namespace

TempTree::TempTree()
{
    std::wstring temp(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    // On success the length leaves out the NUL; for a buffer that is too small it is the size
    // needed, hence the comparison.
    if (length == 0 || length > temp.size())
        throw std::runtime_error("GetTempPathW failed");
    temp.resize(length);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[40];
        // 32 random bits as eight hex digits make a name of 22 characters, well within the buffer.
        swprintf(name, 40, L"tessarin-test-%08llx", static_cast<unsigned long long>(random() & 0xFFFFFFFF));
        const std::wstring candidate = temp + name;
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            // The long name, so that paths built on the root read as the system lists them.
            std::wstring full(32768, L'\0');
            const DWORD fullLength = GetLongPathNameW(candidate.c_str(), full.data(), static_cast<DWORD>(full.size()));
            // GetLongPathNameW gives 0 on failure and the needed size when the buffer is too
            // small. Both leave full empty, and the name as created is used instead.
            full.resize(fullLength > 0 && fullLength < 32768 ? fullLength : 0);
            m_root = full.empty() ? candidate : full;
            return;
        }
        // Only a name already taken is worth another try; other errors would come back each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempTree::~TempTree()
{
    removeTree(m_root.wstring());
}

std::string TempTree::rootText() const
{
    return win32::WideToAnsi(m_root.wstring());
}

std::filesystem::path TempTree::pathOf(std::string_view relative) const
{
    std::wstring wide = win32::Utf8ToWide(relative);
    for (wchar_t &c : wide) {
        // Test paths are written with "/", which the "\\?\" form does not take as a separator.
        if (c == L'/')
            c = L'\\';
    }
    return m_root / std::filesystem::path(wide);
}

std::filesystem::path TempTree::file(
    std::string_view relative, std::string_view content, std::optional<std::filesystem::perms> perms) const
{
    // Refused before anything is created, so no folder or file is left behind.
    if (perms)
        throw std::logic_error("permission bits are for POSIX trees");
    const std::filesystem::path path = pathOf(relative);
    makeFolders(path.parent_path());
    const HANDLE file
        = CreateFileW(longForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("CreateFileW", path);
    std::size_t written = 0;
    while (written < content.size()) {
        DWORD chunk = 0;
        // WriteFile takes a 32-bit count, so the content goes out in pieces of at most 1 MiB: 2.5
        // MiB takes pieces of 1, 1 and 0.5. Empty content skips the loop and leaves an empty file.
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(content.size() - written, 1u << 20));
        if (!WriteFile(file, content.data() + written, asked, &chunk, nullptr)) {
            CloseHandle(file);
            fail("WriteFile", path);
        }
        written += chunk;
    }
    CloseHandle(file);
    return path;
}

std::filesystem::path TempTree::folder(std::string_view relative) const
{
    const std::filesystem::path path = pathOf(relative);
    makeFolders(path);
    return path;
}

std::filesystem::path TempTree::symlink(std::string_view relative, std::string_view target) const
{
    const std::filesystem::path path = pathOf(relative);
    makeFolders(path.parent_path());
    const std::wstring to = win32::Utf8ToWide(target);
    // Windows fixes at creation whether a link is to a file or to a folder, so the target is
    // looked up from the link's folder. A folder target must therefore be made before its link; a
    // missing target gives a file link.
    const DWORD targetAttributes = GetFileAttributesW(longForm(path.parent_path() / std::filesystem::path(to)).c_str());
    // Lets an account without the symbolic link privilege make links where Developer Mode is on.
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    if (!CreateSymbolicLinkW(longForm(path).c_str(), to.c_str(), flags))
        fail("CreateSymbolicLinkW", path);
    return path;
}

bool TempTree::exists(std::string_view relative) const
{
    // The attributes are those of a link itself, so a dangling link exists too.
    return GetFileAttributesW(longForm(pathOf(relative)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TempTree::setAttributes(std::string_view relative, std::uint32_t attributes) const
{
    const std::filesystem::path path = pathOf(relative);
    // Replaces the whole set of attributes rather than adding to it.
    if (!SetFileAttributesW(longForm(path).c_str(), attributes))
        fail("SetFileAttributesW", path);
}

} // namespace tessarin::test
