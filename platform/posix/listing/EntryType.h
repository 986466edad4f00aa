#pragma once

#include "FolderEntries.h"

#include <cstdint>
#include <dirent.h>

namespace tessarin::posix {

// The type of a listed entry after following links: the listing's own type
// where it gives one, else one stat call relative to the listed folder.
EntryType ResolveEntryType(int dirFd, const dirent &entry);

// The same for a type given apart from the entry (a DT_ value). statError
// receives the errno of the stat call when it was needed and failed (the
// entry is then Other), else 0.
EntryType ResolveReportedType(int dirFd, const char *name, unsigned char reportedType, int &statError);

// Links and entries of unknown type need a stat call to be typed.
inline bool NeedsStat(unsigned char reportedType)
{
    return reportedType == DT_LNK || reportedType == DT_UNKNOWN;
}

// A failed stat that still tells the type: a broken or looping link is Other.
bool SettlesAsOther(int statError);

// The type of a listed entry for a count or a generated manifest, which must
// not pass what the platform kept from them. Returns 0, or the errno that
// leaves the answer unknown: a refused stat call, or a folder whose names can
// be listed but not looked up. reached tells whether a lookup in the folder
// has got past its permissions yet; while none has, the entry is looked up.
// statCalls, when given, counts the calls made; typeStatError, when given,
// receives the errno of a failed stat that still settled the type.
int TypeReachedEntryByCalls(int dirFd, const char *name, unsigned char reportedType, bool &reached, EntryType &type,
    std::uint64_t *statCalls, int *typeStatError);

// Every entry of a counted folder passes here; most need no call at all.
inline int TypeReachedEntry(int dirFd, const char *name, unsigned char reportedType, bool &reached, EntryType &type,
    std::uint64_t *statCalls = nullptr, int *typeStatError = nullptr)
{
    if (!reached || NeedsStat(reportedType))
        return TypeReachedEntryByCalls(dirFd, name, reportedType, reached, type, statCalls, typeStatError);
    type = reportedType == DT_REG ? EntryType::RegularFile
        : reportedType == DT_DIR  ? EntryType::Folder
                                  : EntryType::Other;
    if (typeStatError != nullptr)
        *typeStatError = 0;
    return 0;
}

inline bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace tessarin::posix
