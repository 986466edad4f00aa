#include "FolderRead.h"

#include "DirectoryStream.h"
#include "EntryType.h"
#include "PlatformTuning.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessarin::posix {

namespace {

ListedType listedTypeOf(EntryType type)
{
    switch (type) {
    case EntryType::RegularFile:
        return ListedType::RegularFile;
    case EntryType::Folder:
        return ListedType::Folder;
    case EntryType::Other:
        break;
    }
    return ListedType::Other;
}

// Whether a listed folder was reached through a symbolic link.
bool isLink(int fd, const dirent &entry, unsigned char reported)
{
    if (reported != DT_UNKNOWN)
        return reported == DT_LNK;
    struct stat own { };
    return ::fstatat(fd, entry.d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
}

} // namespace

FolderRead ReadFolder(
    const std::string &nativePath, ListingSource &source, bool resolve, std::size_t maxNames, std::uint64_t &statCalls)
{
    DirectoryStream folder(nativePath);
    return ReadFolder(folder, source, resolve, maxNames, statCalls);
}

FolderRead ReadFolder(DirectoryStream &folder, ListingSource &source, bool resolve, std::size_t maxNames,
    std::uint64_t &statCalls, bool learnLinks)
{
    FolderRead read;
    if (!folder.isOpen()) {
        read.error = folder.error();
        read.openFailed = true;
        return read;
    }
    // Folders listed one after the other are often alike: the one before on
    // this thread gives the room to take at once, up to a bound.
    constexpr std::size_t kMostNamesReserved = PlatformTuning::kMostNamesReserved;
    constexpr std::size_t kMostBytesReserved = PlatformTuning::kMostNameBytesReserved;
    thread_local std::size_t namesBefore = 0;
    thread_local std::size_t bytesBefore = 0;
    // A pass that may hold no names (a count alone) takes no room.
    if (maxNames > 0)
        read.listing->Reserve(
            std::min({ namesBefore, maxNames, kMostNamesReserved }), std::min(bytesBefore, kMostBytesReserved));
    const int fd = folder.fd();
    while (const dirent *entry = folder.Next()) {
        const unsigned char reported = source.ReportedType(*entry);
        ListedType listed = ListedType::Unresolved;
        if (resolve) {
            EntryType type = EntryType::Other;
            int statError = 0;
            read.error = TypeReachedEntry(fd, entry->d_name, reported, read.reached, type, &statCalls, &statError);
            if (read.error != 0) {
                read.failedEntry = entry->d_name;
                return read;
            }
            if (type == EntryType::Folder)
                ++read.counts.folders;
            else
                ++read.counts.files;
            // A failed stat is asked again when probed, for its exact error.
            listed = statError != 0 ? ListedType::Unresolved : listedTypeOf(type);
        } else if (!NeedsStat(reported)) {
            int unused = 0;
            listed = listedTypeOf(ResolveReportedType(fd, entry->d_name, reported, unused));
        }
        if (read.tooLarge)
            continue;
        if (read.listing->Size() >= maxNames) {
            read.tooLarge = true;
            read.listing.reset();
            if (!resolve)
                break; // nothing more to learn from this pass
            continue;
        }
        read.listing->Add(
            entry->d_name, listed, learnLinks && listed == ListedType::Folder && isLink(fd, *entry, reported));
    }
    read.error = folder.error();
    if (read.listing) {
        namesBefore = read.listing->Size();
        bytesBefore = read.listing->NameBytes();
        read.listing->Seal();
    }
    return read;
}

} // namespace tessarin::posix
