#pragma once

#include "DirectorySearch.h"

#include <string>
#include <vector>

namespace tessarin {

// The names among a folder's files that none of the folder's file lines
// names, plainly or by a pattern, matched as the search matches them (so
// with letter case where the checks see it, without where they do not);
// sorted by their bytes. Linear in the names and the lines but for the
// patterns, each tried only on names that begin with its fixed head.
std::vector<std::string> UnlistedNames(
    std::vector<std::string> names, const std::vector<std::string> &lines, const DirectorySearch &search);

} // namespace tessarin
