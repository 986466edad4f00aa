/*
 * Makes a temporary folder, fills it with entries named by relative paths, and removes it whole in
 * the destructor. Ordinary entries are made through std::filesystem with full paths. deepFolders,
 * fileAt and the removal instead go from one open folder to the next, so the length of the whole
 * path does not limit them. m_root is set once in the constructor, and the other methods change
 * only the disk.
 */
#include "TempTree.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessarin::test {

namespace {

// Removes what is inside the open folder, each entry relative to it, so that
// neither depth nor a folder's permissions stop the removal (as its owner).
void removeInside(int folderFd)
{
    // On success the stream owns folderFd and closedir closes it; until then the descriptor still
    // serves the calls relative to it.
    DIR *dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return;
    }
    // The names are collected first, because removing entries while readdir is under way can upset
    // the listing.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    for (const std::string &name : names) {
        // Removes files and also symbolic links themselves; a folder makes it fail and goes on to
        // the steps below.
        if (::unlinkat(folderFd, name.c_str(), 0) == 0)
            continue;
        ::fchmodat(folderFd, name.c_str(), 0700, 0);
        // Needs the 0700 set just before, as a folder without read permission could not be opened.
        // O_NOFOLLOW keeps the recursion from entering a link's target.
        const int inner = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0)
            removeInside(inner);
        ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// Opens the folder at a relative path of any length, a component at a time,
// making missing ones when asked.
int openDeep(int rootFd, std::string_view relative, bool make = false)
{
    // A duplicate, so that the walk can close each folder it leaves while rootFd stays the
    // caller's to close.
    int fd = ::dup(rootFd);
    std::size_t begin = 0;
    while (fd >= 0 && begin < relative.size()) {
        std::size_t end = relative.find('/', begin);
        if (end == std::string_view::npos)
            end = relative.size();
        const std::string part(relative.substr(begin, end - begin));
        if (make && !part.empty())
            ::mkdirat(fd, part.c_str(), 0755);
        // An empty part, as in "a//b", stays in the same folder. A failed mkdirat is not checked
        // above: an existing folder is fine, and any other failure shows up here.
        const int next = part.empty() ? ::dup(fd) : ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        // For "a/b" the parts start at 0 and 2; begin then becomes 4, past the size of 3, and the
        // walk ends.
        begin = end + 1;
    }
    if (fd < 0)
        throw std::runtime_error("cannot open " + std::string(relative) + ": " + std::strerror(errno));
    return fd;
}

} // namespace

TempTree::TempTree()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer ended by a NUL.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = buffer.data();
}

std::string TempTree::rootText() const
{
    return m_root.string();
}

std::filesystem::path TempTree::pathOf(std::string_view relative) const
{
    // relative must not begin with "/", or the root would be dropped from the result.
    return m_root / std::filesystem::path(relative);
}

bool TempTree::exists(std::string_view relative) const
{
    // symlink_status looks at the link itself, so a dangling link exists too.
    return std::filesystem::exists(std::filesystem::symlink_status(pathOf(relative)));
}

void TempTree::setAttributes(std::string_view, std::uint32_t) const
{
    throw std::logic_error("file attributes are for Windows trees");
}

TempTree::~TempTree()
{
    ::chmod(m_root.c_str(), 0700);
    const int fd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        removeInside(fd);
    ::rmdir(m_root.c_str());
}

std::string TempTree::deepFolders(std::string_view relative, std::string_view component, std::size_t minBytes) const
{
    const int rootFd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int fd = openDeep(rootFd, relative, true);
    ::close(rootFd);
    std::string chain(relative);
    const std::string name(component);
    // Whole components are added until the relative text is long enough: "a" with component "bbb"
    // and minBytes 10 grows to 5, 9 and then 13 bytes.
    while (fd >= 0 && chain.size() < minBytes) {
        // EEXIST is accepted, so a chain made by an earlier call can be walked again or made
        // longer.
        if (::mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST)
            break;
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        chain.append("/").append(name);
    }
    if (fd < 0 || chain.size() < minBytes)
        throw std::runtime_error("cannot make deep folders: " + std::string(std::strerror(errno)));
    ::close(fd);
    return chain;
}

void TempTree::fileAt(std::string_view relative) const
{
    const std::size_t slash = relative.rfind('/');
    const int rootFd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The parent folder must already exist, since openDeep is not asked to make it and throws. The
    // file is left empty.
    const int folderFd
        = openDeep(rootFd, slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash));
    ::close(rootFd);
    const std::string name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(folderFd);
    if (fd < 0)
        throw std::runtime_error("cannot create " + name + ": " + std::strerror(errno));
    ::close(fd);
}

std::filesystem::path TempTree::file(
    std::string_view relative, std::string_view content, std::optional<std::filesystem::perms> perms) const
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    out.close();
    // Set last, so that a mode without write permission cannot hinder the writing.
    if (perms)
        std::filesystem::permissions(path, *perms);
    return path;
}

std::filesystem::path TempTree::folder(std::string_view relative) const
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path TempTree::symlink(std::string_view relative, std::string_view target) const
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    // The target is stored as given: a relative one counts from the link's folder, and it need not
    // exist.
    std::filesystem::create_symlink(std::filesystem::path(target), path);
    return path;
}

} // namespace tessarin::test
