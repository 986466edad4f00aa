#pragma once

#include "FolderReader.h"

#include <string>

namespace tessarin::posix {

// Counts the entries directly in a folder with one listing, using the type the
// listing reports and a stat call only for links and entries of unknown type.
// Throws PlatformError when the folder cannot be opened or listed, or when an
// entry's type cannot be learnt (a refused stat call, or a folder that can be
// listed but not searched).
EntryCounts ListDirectory(const std::string &nativePath);

} // namespace tessarin::posix
