#include "posix/LiveProbe.h"

#include "NativePath.h"
#include "PlatformError.h"
#include "WildcardPattern.h"
#include "posix/DirectoryStream.h"
#include "posix/EntryType.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

SearchTarget SplitSearchPath(const std::string &path)
{
    SearchTarget target;
    target.native = ToNativePath(path);
    const std::size_t slash = target.native.rfind('/');
    if (slash == std::string::npos) {
        target.folder.assign(1, '.');
        target.name = target.native;
    } else {
        target.folder.assign(target.native, 0, slash == 0 ? 1 : slash);
        target.name.assign(target.native, slash + 1);
    }
    return target;
}

bool IsAbsence(int errorNumber)
{
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

std::string ProbeNameLive(const SearchTarget &target, const std::string &pathForErrors, int *errorNumber)
{
    struct stat st { };
    const int err = NamesNothing(target.native) ? ENOENT : ::stat(target.native.c_str(), &st) == 0 ? 0 : errno;
    if (errorNumber != nullptr)
        *errorNumber = err;
    if (err != 0) {
        if (IsAbsence(err))
            return {};
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, err);
    }
    return S_ISREG(st.st_mode) ? target.name : std::string();
}

std::string FindByPatternLive(const SearchTarget &target, const std::string &pathForErrors)
{
    if (NamesNothing(target.native))
        return {};
    DirectoryStream folder(target.folder);
    if (!folder.isOpen() && IsAbsence(folder.error()))
        return {};
    while (const dirent *entry = folder.Next()) {
        if (WildcardMatch(target.name, entry->d_name)
            && ResolveEntryType(folder.fd(), *entry) == EntryType::RegularFile)
            return entry->d_name;
    }
    if (folder.error() != 0)
        throw PlatformError(PlatformError::Kind::Unreadable, pathForErrors, folder.error());
    return {};
}

} // namespace tessarin
