#pragma once

#include <dirent.h>

namespace tessarin {

enum class EntryType {
    RegularFile, // an ordinary file, directly or through a link
    Folder,      // a folder, directly or through a link
    Other,       // devices, sockets, FIFOs, broken or looping links
};

// The type of a listed entry after following links: the listing's own type
// where it gives one, else one stat call relative to the listed folder.
EntryType ResolveEntryType(int dirFd, const dirent &entry);

inline bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace tessarin
