#pragma once

#include "FolderEntries.h"

#include <dirent.h>

namespace tessarin {

// The type of a listed entry after following links: the listing's own type
// where it gives one, else one stat call relative to the listed folder.
EntryType ResolveEntryType(int dirFd, const dirent &entry);

// The same for a type given apart from the entry (a DT_ value). statFailed is
// set when the stat call was needed and failed; the entry is then Other.
EntryType ResolveReportedType(int dirFd, const char *name, unsigned char reportedType, bool &statFailed);

inline bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace tessarin
