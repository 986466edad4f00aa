#include "PosixDirectorySearch.h"

#include "NativePath.h"
#include "PlatformError.h"
#include "WildcardPattern.h"
#include "posix/EntryType.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace {

bool isAbsence(int errorNumber)
{
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

std::string findByPattern(const std::string &folder, const std::string &pattern, const std::string &pathForErrors)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (isAbsence(errno))
            return {};
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, errno);
    }
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, err);
    }
    std::string found;
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr) {
            err = errno;
            break;
        }
        if (IsDotOrDotDot(entry->d_name) || !WildcardMatch(pattern, entry->d_name))
            continue;
        if (ResolveEntryType(fd, *entry) == EntryType::RegularFile) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (err != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, err);
    return found;
}

} // namespace

std::string PosixDirectorySearch::FindFirstFile(const std::string &path)
{
    const std::string native = ToNativePath(path);
    const std::size_t slash = native.rfind('/');
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    if (HasWildcards(name)) {
        const std::string folder = slash == std::string::npos ? std::string(".")
                                 : slash == 0                 ? std::string("/")
                                                              : native.substr(0, slash);
        return findByPattern(folder, name, path);
    }
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        if (isAbsence(errno))
            return {};
        throw PlatformError(PlatformError::Kind::Unreadable, path, errno);
    }
    return S_ISREG(st.st_mode) ? name : std::string();
}

} // namespace tessarin
